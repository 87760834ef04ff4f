#include "program/entry.h"

#include <string>

#include "batch/io.h"
#include "platform/console_device.h"
#include "platform/encoding.h"
#include "platform/process.h"
#include "platform/system.h"
#include "program/startup.h"
#include "screens/main_menu.h"
#include "screens/scope_choice.h"
#include "screens/settings.h"

namespace glyphdesk {

int ProgramEntry() {
  // What every screen works through, made here once and handed down: the
  // console over the platform's device, and the runner of the batch files on
  // the system's launcher. Then what the main menu holds for the run, the
  // session, which start-up fills in. The menu never returns: the run ends
  // in the exit screen or in the stop below, so what this function holds
  // lives as long as the process.
  Console console(platform::SystemConsole());
  CommandRunner runner(console, platform::SystemProcessLauncher());
  Io io(runner);
  Session session;
  try {
    const StartUpFindings found = StartUp(io);
    session.inventory.computer_name = found.computer_name;
    session.inventory.scope = FontScopeOfRun();
    session.mode = found.mode;
    session.notice = found.recovered;
    if (session.mode == DeletionMode::kNotSet) {
      session.mode = SettingsScreen(io, SettingsForm::kFirstUse, session.mode);
    }
    MainMenu(io, session);
  } catch (const RunFailure& failure) {
    StopScreens(failure);
  }
}

void StopScreens(const RunFailure& failure) {
  std::string text;
#if defined(_WIN32)
  if (!failure.message.empty()) text.append(failure.message).append("\r\n");
#else  // POSIX
  if (!failure.message.empty()) text.append(platform::GbkToUtf8(failure.message)).append("\r\n");
#endif
  text += failure.Report();
  platform::RestoreConsole();
  platform::WriteStandardOutput(text);
  platform::ExitProcess(failure.Number());
}

}  // namespace glyphdesk
