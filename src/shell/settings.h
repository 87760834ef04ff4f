// The deletion-mode settings screen, the only writer of the marker files.
#pragma once

namespace glyphdesk {

/// The two forms of the settings screen.
enum class SettingsForm {
  kFirstUse,  ///< shown when no mode is stored; left only with 1 or 2
  kFromMenu,  ///< main-menu item 5; 0 returns with nothing changed
};

/// Keys 1 and 2 store mode 1 (marker Setting.gdk) or mode 2 (marker
/// Opinion.gdk) and return.
void SettingsScreen(SettingsForm form);

}  // namespace glyphdesk
