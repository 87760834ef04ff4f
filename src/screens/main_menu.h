// The main menu: the hub every screen is entered from and returns to.
#pragma once

#include <cstdint>

#include "batch/io.h"
#include "common/short_text.h"
#include "inventory/font_report.h"
#include "screens/settings.h"

namespace glyphdesk {

/// What the main menu holds for the whole run and hands to its screens.
struct Session {
  DeletionMode mode = DeletionMode::kNotSet;
  FontInventory inventory;
  /// A line for the menu's first row until an item is chosen, such as what
  /// start-up put right; empty for none.
  ShortText notice;
};

/// The command of item 4: the font-sharing page, opened in the browser.
ShortText FontSharingCommand();

/// Draws the menu of the session's deletion mode and dispatches its keys, for
/// ever; the process ends in the exit screen. The settings item may change
/// the mode; the listings leave their table in the session's inventory for
/// the screens after them.
[[noreturn]] void MainMenu(Io& io, Session& session);

/// One pass of the menu: draws it, reads one key and carries out the
/// accepted item on `session`. Returns the key read when the item (or a
/// refused key) leads back to the menu.
uint8_t MainMenuPass(Io& io, Session& session);

}  // namespace glyphdesk
