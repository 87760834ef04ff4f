// Administrator rights on POSIX: the interpreter's fonts folder stands for
// the system's, and a run that cannot write it is a standard user's.
#include "platform/font_files.h"
#include "platform/system.h"

namespace glyphdesk::platform {

namespace {

bool& WithoutRights() {
  static bool without = false;
  return without;
}

}  // namespace

bool HasAdministratorRights() {
  return !WithoutRights() && SystemFontsAccess() != FontsAccess::kFolderDenied;
}

bool SupportsUserFonts() {
  return true;
}

void CountAsWithoutAdministratorRights() {
  WithoutRights() = true;
}

}  // namespace glyphdesk::platform
