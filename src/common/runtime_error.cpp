#include "common/runtime_error.h"

#include <cstdio>

#include "common/short_text.h"
#include "platform/encoding.h"
#include "platform/error_text.h"
#include "platform/system.h"

namespace glyphdesk {

namespace {

RuntimeErrorStop g_stop = nullptr;

std::string Hex8(uintptr_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value & 0xFFFFFFFFu));
  return text;
}

/// `gbk` as the user's console shows text: the console's own code page, 936,
/// on Windows; UTF-8 on a POSIX terminal, as the screens are drawn there.
std::string ForTheUser(std::string_view gbk) {
#if defined(_WIN32)
  return std::string(gbk);
#else  // POSIX
  return platform::GbkToUtf8(gbk);
#endif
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

void RuntimeError(int windows_error) {
  RuntimeError(windows_error, {});
}

void RuntimeError(int windows_error, std::string_view message) {
  const int number = RuntimeErrorNumber(windows_error);
  if (g_stop) {
    g_stop(number, message, RuntimeErrorReport(number, platform::CallerAddresses(9)));
    platform::ExitProcess(number);  // a stop that came back
  }
  std::string report;
  if (!message.empty()) report.append(ForTheUser(message)).append("\r\n");
  report += RuntimeErrorReport(number, platform::CallerAddresses(9));
  platform::RestoreConsole();
  platform::WriteStandardOutput(report);
  platform::ExitProcess(number);
}

void RouteRuntimeErrors(RuntimeErrorStop stop) {
  g_stop = stop;
}

void RuntimeErrorFor(std::string_view what, int windows_error) {
  RuntimeError(windows_error,
               std::string(what) + Gbk(u8"：").Str() + platform::SystemErrorText(windows_error));
}

}  // namespace glyphdesk
