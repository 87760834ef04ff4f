#include "shell/entry.h"

#include "platform/console_device.h"
#include "services/console.h"
#include "shell/main_menu.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace glyphdesk {

int ProgramEntry() {
  static Console console(platform::SystemConsole());
  InstallConsole(&console);
  DeletionMode mode = StartUp();
  if (mode == DeletionMode::kNotSet) mode = SettingsScreen(SettingsForm::kFirstUse, mode);
  MainMenu(mode);
}

}  // namespace glyphdesk
