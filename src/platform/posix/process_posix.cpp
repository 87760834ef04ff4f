// Process creation on POSIX: the batch file is carried out by the stand-in
// command interpreter in a child process, in the program's own terminal,
// current directory and environment. The tool carries the interpreter's code,
// hands it over at start and has it run in a forked child, which costs no new
// program image; an interpreter named by GLYPHDESK_INTERPRETER, or the
// glyphdesk-cmd beside a program that carries none, is started as a program.
//
// Either runs in a process group of its own, and the signals that end the
// program wait until it is done: Ctrl+C, a closed terminal or a signal to the
// program's group never cut a batch file short. The program then ends as the
// signal would have ended it at a screen, the terminal put back.
#include <limits.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>

#include "host/gbk.h"
#include "host/host_path.h"
#include "platform/posix/interpreter_child.h"
#include "platform/posix/terminal.h"
#include "platform/posix/windows_error.h"
#include "platform/process.h"

extern char** environ;

namespace glyphdesk::platform {

namespace {

CarriedInterpreter g_carried = nullptr;

/// glyphdesk-cmd in the folder of this program.
std::string InterpreterBesideProgram() {
  char program[PATH_MAX];
  const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
  std::string path = length > 0 ? std::string(program, static_cast<size_t>(length)) : "";
  path.erase(path.find_last_of('/') + 1);
  return path + "glyphdesk-cmd";
}

/// The program GLYPHDESK_INTERPRETER names; else "" when the program carries
/// the interpreter; else glyphdesk-cmd beside this program.
std::string OutsideInterpreter() {
  const char* named = std::getenv("GLYPHDESK_INTERPRETER");
  if (named && *named) return named;
  return g_carried ? "" : InterpreterBesideProgram();
}

/// Starts `interpreter` on the batch file and waits for it, with the ending
/// signals held; 0, or the errno of why it could not be started.
int RunOutsideInterpreter(const std::string& interpreter, const std::string& batch) {
  // posix_spawn rather than fork: the child execs at once, so there is no
  // point in copying the program's address space for it. It reports a
  // program that cannot be run as well as a child that cannot be made.
  const char* argv[] = {interpreter.c_str(), batch.c_str(), nullptr};
  int status = 0;
  return posix::SpawnInOwnGroup(argv, nullptr, status);
}

/// Runs the carried interpreter in a forked child; 0, or the errno of why no
/// child could be made.
int RunCarriedInterpreter(const std::string& batch) {
  return posix::RunInterpreterInChild(g_carried, batch) == -1 ? errno : 0;
}

class PosixLauncher : public ProcessLauncher {
 public:
  LaunchResult RunAndWait(const std::string& batch_path) override {
    // Windows finds the batch file whatever the letter case of its name.
    // The path goes to the interpreter as one argument, whatever it holds.
    const std::string batch = host::ResolveHostPath(batch_path).host;
    const std::string interpreter = OutsideInterpreter();
    LaunchResult result;
    result.interpreter = interpreter.empty() ? "glyphdesk-cmd" : host::Utf8ToGbk(interpreter);
    // One that cannot be started leaves the terminal as it is.
    if (!interpreter.empty() && access(interpreter.c_str(), X_OK) != 0) {
      result.error = posix::WindowsErrorOf(errno, win_error::kGeneralFailure);
      return result;
    }
    posix::SuspendTerminal();
    const int error = interpreter.empty() ? RunCarriedInterpreter(batch)
                                          : RunOutsideInterpreter(interpreter, batch);
    posix::ResumeTerminal();
    if (error != 0) result.error = posix::WindowsErrorOf(error, win_error::kGeneralFailure);
    return result;
  }
};

}  // namespace

ProcessLauncher& SystemProcessLauncher() {
  static PosixLauncher launcher;
  return launcher;
}

void CarryInterpreter(CarriedInterpreter entry) {
  g_carried = entry;
}

std::string PathInCurrentDirectory(std::string_view name) {
  char folder[PATH_MAX];
  if (getcwd(folder, sizeof folder) == nullptr) return std::string(name);
  std::string path = folder;
  if (path.back() != '/') path += '/';
  path += name;
  return path;
}

}  // namespace glyphdesk::platform
