#include "console/menu_lines.h"

#include "console/console.h"

namespace glyphdesk {

void DrawMenuLines(Console& con, std::span<const ShortText> lines, size_t cursor_line) {
  con.ClrScr();
  for (const ShortText& line : lines) con.WriteLn(line);
  // A byte of GBK text takes one column.
  const size_t behind = lines[cursor_line - 1].Length() + 1;
  con.GotoXY(static_cast<uint8_t>(behind), static_cast<uint8_t>(cursor_line));
}

}  // namespace glyphdesk
