// The terminal's picture of the console window: which glyph shows which
// cells, the colours of an attribute, and the text of the screen log. Kept
// apart from curses so that it can be tested without a terminal.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/console_device.h"

namespace glyphdesk::platform::posix {

struct TerminalCell {
  char ch = ' ';
  uint8_t attribute = 0x07;
};

/// What is drawn at one column: a character over one cell or, for a GBK
/// two-byte character, over two.
struct Glyph {
  int column = 0;
  int width = 1;
  std::string utf8;
  uint8_t attribute = 0x07;
  friend bool operator==(const Glyph&, const Glyph&) = default;
};

/// The glyphs that show `width` cells of one row, left to right, covering
/// every cell once. A lead byte with its trail byte is one two-cell glyph in
/// the lead cell's attribute; a byte that is not part of a GBK character
/// shows as "?", a control byte as its glyph of the PC character set.
std::vector<Glyph> RowGlyphs(const TerminalCell* row, int width);

/// The row as UTF-8, trailing blanks cut.
std::string RowText(const TerminalCell* row, int width);

/// One entry of the screen log: every row as RowText and a line feed, then
/// "cursor: COL,ROW" (1-based) and "----", each with a line feed.
std::string ScreenLogEntry(const std::vector<TerminalCell>& cells, int width, CellPos cursor);

/// The screen log that GLYPHDESK_SCREEN_LOG names, for scripted runs and
/// for finding faults: an entry appended before every key read, and for a
/// screen shown while the program waits for something else.
class ScreenLog {
 public:
  /// Opens the file the variable names, if any; nothing is logged without.
  void Open();
  void Append(const std::vector<TerminalCell>& cells, int width, CellPos cursor);

 private:
  int fd_ = -1;
};

/// The colour number in the ANSI order curses uses (black, red, green,
/// yellow, blue, magenta, cyan, white) of a Windows colour 0-15, its
/// intensity bit left out: Windows counts blue 1, green 2, red 4.
int AnsiColour(int windows_colour);

}  // namespace glyphdesk::platform::posix
