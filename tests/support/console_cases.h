// Cases of the console layer's write algorithm, run on the virtual console
// and on the real Win32 console alike: the bytes written on a cleared window,
// the cursor after them (1-based) and the first two rows.
#pragma once

#include <string>
#include <utility>
#include <vector>

namespace glyphdesk::testing {

struct ControlByteCase {
  const char* what;
  std::string bytes;
  std::pair<int, int> cursor;
  std::string row1, row2;
};

inline const std::vector<ControlByteCase>& ControlByteCases() {
  static const std::vector<ControlByteCase> cases = {
      {"line feed alone keeps the column", "abc\n", {4, 2}, "abc", ""},
      {"CR LF starts the next row", "abc\r\nd", {2, 2}, "abc", "d"},
      {"backspace moves left", "abc\bX", {4, 1}, "abX", ""},
      {"backspace stops at column 1", "\b\bX", {2, 1}, "X", ""},
      {"bell shows nothing", "a\ab", {3, 1}, "ab", ""},
      {"tab and 16 are characters", "a\tb\x10", {5, 1}, "a\tb\x10", ""},
      {"a Chinese character takes two cells", "\xD7\xD6x", {4, 1}, "\xD7\xD6x", ""},
  };
  return cases;
}

}  // namespace glyphdesk::testing
