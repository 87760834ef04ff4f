// Process creation: run a batch file through the command interpreter and wait.
#pragma once

#include <string>
#include <string_view>

namespace glyphdesk::platform {

/// How the run of a batch file went, as far as starting it goes.
struct LaunchResult {
  /// 0 when the interpreter was started and has ended, however the batch
  /// file went; otherwise why it could not be started, as a Windows error
  /// number (2 no such program, 5 access denied, 8 not enough memory,
  /// 193 not a program, ...).
  int error = 0;
  /// The interpreter that was to carry out the batch file, as the user would
  /// name it (GBK): its path, or the name of the one the program carries.
  std::string interpreter;

  bool Started() const { return error == 0; }
};

/// Runs a batch file, named by its full path, through the command interpreter
/// in the program's own console, environment and current directory, and waits
/// for it to end.
class ProcessLauncher {
 public:
  virtual ~ProcessLauncher() = default;
  virtual LaunchResult RunAndWait(const std::string& batch_path) = 0;
};

/// A command interpreter whose code the program carries:
/// `entry(2, {"glyphdesk-cmd", host_batch_path, nullptr})` carries out the
/// batch file as the interpreter's own program would, on the process's
/// standard handles, current directory and environment, and returns its exit
/// code.
using CarriedInterpreter = int (*)(int argc, const char* const* argv);

/// The system's launcher: CreateProcessA on Windows, which runs the batch file
/// through cmd.exe. On POSIX the stand-in command interpreter: the program
/// named by GLYPHDESK_INTERPRETER when it is set; else the carried one, in a
/// forked child of this process (no new program image), once the program has
/// handed it over with CarryInterpreter; else the glyphdesk-cmd program in
/// the folder of this program.
ProcessLauncher& SystemProcessLauncher();

/// Hands the system's launcher the interpreter the program carries. Windows
/// has its own interpreter and never uses it.
void CarryInterpreter(CarriedInterpreter entry);

/// The full native path of `name` in the current directory (the current
/// directory, a separator and the name).
std::string PathInCurrentDirectory(std::string_view name);

}  // namespace glyphdesk::platform
