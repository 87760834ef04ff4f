// The console window drawn at the top-left of the terminal through ncursesw.
//
// Every cell is drawn at its own column. A GBK character takes two cells
// whatever width the terminal gives its Unicode form: characters the terminal
// is sure to draw two columns wide go through curses as usual; any other one
// (an "ambiguous" width such as "①" or a curly quote) curses sees as two
// blanks, and the character itself is written over the first of them with
// absolute cursor moves after every update, so that no later cell depends on
// how wide the terminal made it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/posix/terminal_cells.h"
#include "platform/posix/terminal_colours.h"

struct screen;

namespace glyphdesk::platform::posix {

class TerminalPainter {
 public:
  /// Starts curses on standard output, in a UTF-8 character type (the
  /// user's own first); false when the terminal cannot be drawn on.
  bool Start();

  /// Draws the rows of `grid` changed since the last time, and places the
  /// cursor, in one update.
  void Present(CellGrid& grid);
  /// The terminal's size changed: curses takes it, and everything is drawn
  /// afresh.
  void Resized(CellGrid& grid);
  /// curses has just been entered, or is taken back after a child process:
  /// the next update draws everything afresh and switches the keypad mode
  /// and bracketed paste on again, which curses does not do by itself.
  void TakeBack(CellGrid& grid);
  /// Leaves curses, the keypad mode and bracketed paste.
  void Leave();

  /// What Leave does, as bytes a signal handler can write.
  std::string_view leave_bytes() const { return leave_bytes_; }
  /// The bytes that give a child process a clean terminal: the terminal's
  /// other screen where it has one, cleared, the cursor at the top-left.
  std::string HandOverBytes() const { return alternate_screen_ + clear_home_; }
  /// The bytes that bring the shell's own screen back after HandOverBytes.
  std::string_view shell_screen_bytes() const { return normal_screen_; }

 private:
  /// A glyph that curses is not trusted to place: drawn over its blanks.
  struct Overlay {
    int x;
    std::string utf8;
    uint8_t attribute;
  };
  /// What DrawRow needs to know of a character beyond ASCII: its wide
  /// character (0 for none) and whether the terminal gives it two columns.
  struct WideForm {
    wchar_t wide;
    bool two_columns;
  };

  void DrawRow(const CellGrid& grid, int y);
  const WideForm& WideFormOf(const std::string& utf8);
  /// The terminal's bytes that draw the overlays of the rows just drawn.
  std::string OverlayBytes();

  screen* screen_ = nullptr;
  bool utf8_ = false;
  TerminalColours colours_;
  std::vector<std::vector<Overlay>> overlays_ =
      std::vector<std::vector<Overlay>>(CellGrid::kHeight);
  std::unordered_map<std::string, WideForm> wide_forms_;
  /// The terminal's strings, looked up once.
  std::string cup_, keypad_on_, keypad_off_, clear_home_, alternate_screen_, normal_screen_;
  std::string leave_bytes_;
  bool take_back_ = false;
};

}  // namespace glyphdesk::platform::posix
