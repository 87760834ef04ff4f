// Whose fonts a run looks after, chosen once at start.
#pragma once

#include "common/font_scope.h"

namespace glyphdesk {

/// With administrator rights, the machine's fonts. Without them, the
/// current user's, where the system installs fonts for one user; on an
/// older system the machine's still, where every change is refused for
/// want of the rights.
const FontScope& ChooseFontScope(bool administrator, bool user_fonts_supported);

/// ChooseFontScope as the platform finds the run.
const FontScope& FontScopeOfRun();

}  // namespace glyphdesk
