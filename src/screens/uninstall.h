// The uninstall screen: removes the settings folder with the mode markers and
// the backup folder in it. In the recoverable deletion mode it first offers to
// put the kept fonts back into the fonts folder.
#pragma once

#include "batch/io.h"
#include "inventory/font_report.h"
#include "screens/settings.h"

namespace glyphdesk {

/// Main-menu item 6 in the permanent mode, item 7 in the recoverable one.
/// Returns to the main menu when the user says no, after the restore screen,
/// when a kept font could not be put back, and when the settings folder could
/// not be removed whole; a finished uninstall ends the program through the
/// exit screen.
void UninstallScreen(Io& io, DeletionMode mode, FontInventory& inventory);

}  // namespace glyphdesk
