// The delete and restore screens: a numbered listing of the fonts folder (of
// the backup folder), then the code entry, each confirmed code moving that
// font into the backup folder (back into the fonts folder).
#pragma once

namespace glyphdesk {

/// Main-menu item 3.
void DeleteScreen();

/// Main-menu item 6 in the recoverable deletion mode.
void RestoreScreen();

}  // namespace glyphdesk
