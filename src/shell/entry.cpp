#include "shell/entry.h"

#include "platform/console_device.h"
#include "services/console.h"
#include "shell/main_menu.h"
#include "shell/scope_choice.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace glyphdesk {

int ProgramEntry() {
  static Console console(platform::SystemConsole());
  InstallConsole(&console);
  // The menu never returns: the run ends in the exit screen, so what it
  // holds lives as long as the process.
  static Session session;
  const StartUpFindings found = StartUp();
  session.inventory.computer_name = found.computer_name;
  session.inventory.scope = FontScopeOfRun();
  session.mode = found.mode;
  session.notice = found.recovered;
  if (session.mode == DeletionMode::kNotSet) {
    session.mode = SettingsScreen(SettingsForm::kFirstUse, session.mode);
  }
  MainMenu(session);
}

}  // namespace glyphdesk
