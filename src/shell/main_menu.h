// The main menu: the hub every screen is entered from and returns to.
#pragma once

#include <cstdint>

#include "common/short_text.h"

namespace glyphdesk {

/// The command of item 4: the font-sharing page, opened in the browser.
ShortText FontSharingCommand();

/// Draws the menu of the current deletion mode and dispatches its keys, for
/// ever; the process ends in the exit screen.
[[noreturn]] void MainMenu();

/// One pass of the menu: draws it, reads one key and carries out the
/// accepted item. Returns the key read when the item (or a refused key) leads
/// back to the menu.
uint8_t MainMenuPass();

}  // namespace glyphdesk
