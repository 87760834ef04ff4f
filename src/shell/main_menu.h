// The main menu: the hub every screen is entered from and returns to.
#pragma once

#include <cstdint>

#include "common/short_text.h"
#include "shell/settings.h"

namespace glyphdesk {

/// The command of item 4: the font-sharing page, opened in the browser.
ShortText FontSharingCommand();

/// Draws the menu of deletion mode `mode` and dispatches its keys, for ever;
/// the process ends in the exit screen. The menu holds the mode: the
/// settings item may change it, and the screens that depend on it are
/// handed it.
[[noreturn]] void MainMenu(DeletionMode mode);

/// One pass of the menu in `mode`: draws it, reads one key and carries out
/// the accepted item, which may change `mode`. Returns the key read when the
/// item (or a refused key) leads back to the menu.
uint8_t MainMenuPass(DeletionMode& mode);

}  // namespace glyphdesk
