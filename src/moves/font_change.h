// Telling the system once that an action changed its fonts: after the
// action's last batch file, never for each font of it.
#pragma once

#include "common/short_text.h"
#include "platform/font_files.h"

namespace glyphdesk {

/// What the screen says while the system takes the change in (fontconfig's
/// cache brought up to date on POSIX).
inline ShortText FontCacheNotice() {
  return Gbk(u8"正在更新字体缓存…");
}

/// Tells the system that fonts came or went in the action that ends now.
inline void AnnounceFontChanges() {
  platform::AnnounceFontChange(FontCacheNotice().View());
}

/// The same, for a caller that shows the action's outcome meanwhile, with
/// FontCacheNotice on its screen when the system takes a moment
/// (platform::RefreshesFontCache): the screen stays as it is drawn.
inline void AnnounceFontChangesUnderScreen() {
  platform::AnnounceFontChange({});
}

}  // namespace glyphdesk
