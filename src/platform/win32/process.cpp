// Process creation on Windows: cmd.exe carries out the batch file in this
// console. Ctrl+C in a console goes to every process attached to it, and
// cmd.exe would then ask whether to end the batch file; so cmd.exe starts as
// a process group of its own, which the system starts with Ctrl+C switched
// off (for the programs it starts as well), and while it runs this program
// holds a Ctrl+C or Ctrl+Break of its own until the batch file is done, then
// ends as the system would have ended it. Closing the window still ends both.
#include "platform/process.h"

#include <atomic>

#include "platform/files.h"
#include "platform/system.h"
#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform {

namespace {

/// 1 + the control event that came while a batch file ran; 0 for none. The
/// system calls the handler on a thread of its own.
std::atomic<DWORD> g_held_event{0};

BOOL WINAPI HoldWhileBatchRuns(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT) return FALSE;
  g_held_event.store(event + 1);
  return TRUE;
}

/// While it lives, Ctrl+C and Ctrl+Break wait; then one that came ends the
/// program as the system's own handler does.
class HeldControlEvents {
 public:
  HeldControlEvents() {
    g_held_event.store(0);
    SetConsoleCtrlHandler(HoldWhileBatchRuns, TRUE);
  }
  ~HeldControlEvents() {
    SetConsoleCtrlHandler(HoldWhileBatchRuns, FALSE);
    if (g_held_event.exchange(0) != 0) ExitProcess(static_cast<int>(STATUS_CONTROL_C_EXIT));
  }
  HeldControlEvents(const HeldControlEvents&) = delete;
  HeldControlEvents& operator=(const HeldControlEvents&) = delete;
};

class Win32ProcessLauncher final : public ProcessLauncher {
 public:
  LaunchResult RunAndWait(const std::string& batch_path) override {
    // The quoted path (no Windows path holds a double quote) and two spaces
    // before the parameters, of which there are none; CreateProcessA may
    // write into the command line it is given.
    std::string line = "\"" + batch_path + "\"  ";
    STARTUPINFOA startup;
    ZeroMemory(&startup, sizeof startup);
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process;
    ZeroMemory(&process, sizeof process);
    // A command line that names a batch file is run by the system through the
    // command interpreter, in this console.
    LaunchResult result;
    result.interpreter = CommandInterpreter();
    const HeldControlEvents held;
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE,
                        NORMAL_PRIORITY_CLASS | CREATE_NEW_PROCESS_GROUP, nullptr, nullptr,
                        &startup, &process)) {
      const DWORD error = GetLastError();
      result.error = error == 0 ? win_error::kGeneralFailure : static_cast<int>(error);
      return result;
    }
    CloseHandle(process.hThread);
    WaitForSingleObject(process.hProcess, INFINITE);
    CloseHandle(process.hProcess);
    return result;
  }

 private:
  /// The interpreter the system runs a batch file with: %ComSpec%.
  static std::string CommandInterpreter() {
    char path[MAX_PATH];
    const DWORD length = GetEnvironmentVariableA("ComSpec", path, sizeof path);
    return length > 0 && length < sizeof path ? std::string(path, length) : "cmd.exe";
  }
};

}  // namespace

ProcessLauncher& SystemProcessLauncher() {
  static Win32ProcessLauncher launcher;
  return launcher;
}

// cmd.exe carries out every batch file.
void CarryInterpreter(CarriedInterpreter) {}

std::string PathInCurrentDirectory(std::string_view name) {
  std::string directory(MAX_PATH, '\0');
  DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data());
  if (length >= directory.size()) {  // too small: `length` is the size needed
    directory.resize(length);
    length = GetCurrentDirectoryA(static_cast<DWORD>(directory.size()), directory.data());
  }
  directory.resize(length < directory.size() ? length : 0);
  // A drive's root ("C:\") already ends in the separator.
  if (directory.empty() || directory.back() != '\\') directory += '\\';
  directory += name;
  return directory;
}

}  // namespace glyphdesk::platform
