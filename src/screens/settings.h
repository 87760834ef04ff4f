// The deletion-mode settings screen, the only writer of the marker files.
#pragma once

#include "batch/io.h"

namespace glyphdesk {

/// What becomes of a deleted font, as the marker in the settings folder says.
enum class DeletionMode {
  kNotSet,       ///< no marker, or both: the first-use settings screen asks
  kPermanent,    ///< Setting.gdk: a deleted font is gone
  kRecoverable,  ///< Opinion.gdk: a deleted font is kept in the backup folder
};

/// The two forms of the settings screen.
enum class SettingsForm {
  kFirstUse,  ///< shown when no mode is stored; left only with 1 or 2
  kFromMenu,  ///< main-menu item 5; 0 returns with nothing changed
};

/// Keys 1 and 2 store the permanent mode (marker Setting.gdk) or the
/// recoverable one (marker Opinion.gdk) and return it; key 0 of the menu form
/// returns `current`, with nothing stored.
DeletionMode SettingsScreen(Io& io, SettingsForm form, DeletionMode current);

}  // namespace glyphdesk
