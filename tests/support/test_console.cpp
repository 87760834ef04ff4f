#include "support/test_console.h"

#include "platform/encoding.h"

namespace glyphdesk::testing {

std::string TestConsole::Row(int row) const {
  return Utf8(device_.Row(row - 1));
}

std::pair<int, int> TestConsole::Cursor() const {
  return {device_.cursor().x + 1, device_.cursor().y + 1};
}

std::string Utf8(std::string_view gbk) {
  return platform::GbkToUtf8(gbk);
}

std::string GbkOf(std::string_view utf8) {
  return platform::Utf8ToGbk(utf8);
}

}  // namespace glyphdesk::testing
