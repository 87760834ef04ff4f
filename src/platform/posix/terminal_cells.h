// The console window as the terminal device keeps it: its cells, the cursor,
// and which rows changed since they were last drawn. Changes only mark rows;
// drawing them is terminal_painter.h's business.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/console_device.h"
#include "platform/posix/terminal_screen.h"

namespace glyphdesk::platform::posix {

class CellGrid {
 public:
  static constexpr int kWidth = kConsoleColumns;
  static constexpr int kHeight = kConsoleRows;

  CellGrid() : cells_(kWidth * kHeight), row_changed_(kHeight, true) {}

  CellPos cursor() const { return cursor_; }
  /// False, and the cursor stays, for a cell outside the window.
  bool SetCursor(CellPos pos);
  /// Cells from `from` on, row after row, up to the window's end.
  void Fill(CellPos from, int count, char ch, uint8_t attribute);
  void Write(CellPos from, std::string_view bytes, uint8_t attribute);
  /// Moves the rows of `window` up one; its last row becomes blank.
  void ScrollUp(const CellRect& window, uint8_t attribute);

  const std::vector<TerminalCell>& cells() const { return cells_; }
  const TerminalCell* Row(int y) const { return &cells_[y * kWidth]; }

  void MarkAllChanged() { row_changed_.assign(kHeight, true); }
  /// Whether row `y` changed since it was last taken; it counts as drawn
  /// from now on.
  bool TakeChanged(int y);

 private:
  std::vector<TerminalCell> cells_;
  std::vector<bool> row_changed_;
  CellPos cursor_;
};

}  // namespace glyphdesk::platform::posix
