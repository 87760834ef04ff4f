#include "platform/process.h"

#include "platform/files.h"
#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform {

namespace {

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
    if (!CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS,
                        nullptr, nullptr, &startup, &process)) {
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
