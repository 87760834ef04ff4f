#include "shell/entry.h"

#include "common/state.h"
#include "platform/console_device.h"
#include "services/console.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace glyphdesk {

int ProgramEntry() {
  static Console console(platform::SystemConsole());
  InstallConsole(&console);
  StartUp();
  if (state::deletion_mode == 0) SettingsScreen(SettingsForm::kFirstUse);
  MainMenu();
}

}  // namespace glyphdesk
