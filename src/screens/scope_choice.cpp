#include "screens/scope_choice.h"

#include "platform/system.h"

namespace glyphdesk {

const FontScope& ChooseFontScope(bool administrator, bool user_fonts_supported) {
  if (administrator || !user_fonts_supported) return MachineFonts();
  return UserFonts();
}

const FontScope& FontScopeOfRun() {
  return ChooseFontScope(platform::HasAdministratorRights(), platform::SupportsUserFonts());
}

}  // namespace glyphdesk
