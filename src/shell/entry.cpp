#include "shell/entry.h"

#include "platform/console_device.h"
#include "platform/process.h"
#include "services/io.h"
#include "shell/main_menu.h"
#include "shell/scope_choice.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace glyphdesk {

int ProgramEntry() {
  // What every screen works through, made here once and handed down: the
  // console over the platform's device, and the runner of the batch files on
  // the system's launcher. Then what the main menu holds for the run, the
  // session, which start-up fills in. The menu never returns: the run ends
  // in the exit screen, so what this function holds lives as long as the
  // process.
  Console console(platform::SystemConsole());
  CommandRunner runner(console, platform::SystemProcessLauncher());
  Io io{console, runner};
  Session session;
  const StartUpFindings found = StartUp(io);
  session.inventory.computer_name = found.computer_name;
  session.inventory.scope = FontScopeOfRun();
  session.mode = found.mode;
  session.notice = found.recovered;
  if (session.mode == DeletionMode::kNotSet) {
    session.mode = SettingsScreen(io, SettingsForm::kFirstUse, session.mode);
  }
  MainMenu(io, session);
}

}  // namespace glyphdesk
