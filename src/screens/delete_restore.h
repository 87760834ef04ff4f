// The delete and restore screens: a numbered listing of the fonts folder (of
// the backup folder), then the code entry, each confirmed code moving that
// font into the backup folder (back into the fonts folder).
#pragma once

#include "batch/io.h"
#include "inventory/font_report.h"

namespace glyphdesk {

/// Main-menu item 3. The listing goes into `inventory`, and the code entry
/// works on its table, which then holds the marks of the fonts deleted.
void DeleteScreen(Io& io, FontInventory& inventory);

/// Main-menu item 6 in the recoverable deletion mode, as DeleteScreen.
void RestoreScreen(Io& io, FontInventory& inventory);

}  // namespace glyphdesk
