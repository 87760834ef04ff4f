#include "services/menu_lines.h"

#include "services/console.h"

namespace glyphdesk {

void DrawMenuLines(std::span<const ShortText> lines, uint8_t cursor_column, uint8_t cursor_row) {
  Console& con = Con();
  con.ClrScr();
  for (const ShortText& line : lines) con.WriteLn(line);
  con.GotoXY(cursor_column, cursor_row);
}

}  // namespace glyphdesk
