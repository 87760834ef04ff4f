#include "common/runtime_error.h"

#include <cstdio>
#include <utility>

#include "common/short_text.h"
#include "platform/error_text.h"
#include "platform/system.h"

namespace glyphdesk {

namespace {

std::string Hex8(uintptr_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value & 0xFFFFFFFFu));
  return text;
}

}  // namespace

int RuntimeErrorNumber(int windows_error) {
  if (windows_error >= 19 && windows_error <= 31) return windows_error + 131;
  return windows_error;
}

std::string RuntimeErrorReport(int number, const std::vector<uintptr_t>& places) {
  const uintptr_t where = places.empty() ? 0 : places.front();
  std::string report = "Runtime error " + std::to_string(number) + " at $" + Hex8(where) + "\r\n";
  for (size_t i = 0; i < places.size() && i < 9; ++i) report += "  $" + Hex8(places[i]) + "\r\n";
  report += "\r\n";
  return report;
}

RunFailure::RunFailure(int error, std::string words)
    : windows_error(error), message(std::move(words)), places(platform::CallerAddresses(9)) {}

const char* RunFailure::what() const noexcept {
  return message.empty() ? "Runtime error" : message.c_str();
}

RunFailure FailureFor(std::string_view what, int windows_error) {
  return RunFailure(windows_error, std::string(what) + Gbk(u8"：").Str() +
                                       platform::SystemErrorText(windows_error));
}

}  // namespace glyphdesk
