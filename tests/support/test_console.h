// A console layer over a virtual console, for the tests of what only draws
// and reads keys; TestScreen (support/screen.h) adds a command runner.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "support/virtual_console.h"

namespace glyphdesk::testing {

class TestConsole {
 public:
  TestConsole() : console_(device_) {}
  TestConsole(const TestConsole&) = delete;
  TestConsole& operator=(const TestConsole&) = delete;

  platform::VirtualConsole& device() { return device_; }
  Console& console() { return console_; }
  /// Row `row` (1-based) as UTF-8, trailing blanks cut.
  std::string Row(int row) const;
  /// The cursor, 1-based (column, row).
  std::pair<int, int> Cursor() const;
  void Type(std::string_view keys) { device_.QueueBytes(keys); }

 private:
  platform::VirtualConsole device_;
  Console console_;
};

/// GBK to UTF-8 and back, for comparing with readable literals.
std::string Utf8(std::string_view gbk);
std::string GbkOf(std::string_view utf8);

}  // namespace glyphdesk::testing
