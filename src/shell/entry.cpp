#include "shell/entry.h"

#include <string>

#include "platform/console_device.h"
#include "platform/encoding.h"
#include "platform/system.h"
#include "services/console.h"
#include "shell/main_menu.h"
#include "shell/scope_choice.h"
#include "shell/settings.h"
#include "shell/startup.h"

namespace glyphdesk {

int ProgramEntry() try {
  static Console console(platform::SystemConsole());
  InstallConsole(&console);
  // The menu never returns: the run ends in the exit screen or in the stop
  // below, so what it holds lives as long as the process.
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
} catch (const RunFailure& failure) {
  StopScreens(failure);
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
