// The deletion-mode settings screen, the only writer of the marker files.
#pragma once

#include <cstdint>

namespace glyphdesk {

/// `form` 0: the first-use form, left only with 1 or 2. `form` 1: the menu
/// form, where 0 returns with nothing changed. Keys 1 and 2 store mode 1
/// (marker Setting.gdk) or mode 2 (marker Opinion.gdk).
void SettingsScreen(int32_t form);

}  // namespace glyphdesk
