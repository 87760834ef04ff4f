// Process creation: run a batch file through the command interpreter and wait.
#pragma once

#include <string>
#include <string_view>

namespace glyphdesk::platform {

/// Runs a batch file, named by its full path, through the command interpreter
/// in the program's own console, environment and current directory, and waits
/// for it to end.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  /// Returns false when the interpreter could not be started.
  virtual bool RunAndWait(const std::string& batch_path) = 0;
};

/// The system's launcher: CreateProcessA on Windows, the stand-in command
/// interpreter as a child process on POSIX.
ProcessLauncher& SystemProcessLauncher();

/// The full native path of `name` in the current directory (the current
/// directory, a separator and the name).
std::string PathInCurrentDirectory(std::string_view name);

}  // namespace glyphdesk::platform
