#include "inventory/font_table.h"

namespace glyphdesk::state {

void ResetFontTableForTest() {
  N = 0;
  FONT.fill(FontRow{});
  SAME.fill(0);
  IFD.fill(false);
  OKSUM = false;
  BIG = ColumnWidths();
}

}  // namespace glyphdesk::state
