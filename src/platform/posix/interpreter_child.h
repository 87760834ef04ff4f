// The stand-in command interpreter run from the tool's own program image: a
// forked child that starts afresh as glyphdesk-cmd would and carries out one
// batch file through the interpreter's code the program carries.
#pragma once

#include <signal.h>
#include <spawn.h>
#include <sys/types.h>

#include <string>

#include "platform/process.h"

namespace glyphdesk::platform::posix {

/// While it lives, the signals by which the terminal or the session ends the
/// program (SIGINT, SIGTERM, SIGHUP) wait, so that a batch file the program
/// has started is never left half done by them: one that came meanwhile
/// takes its course when this ends, once the batch file is done.
class HeldEndingSignals {
 public:
  HeldEndingSignals();
  ~HeldEndingSignals();
  HeldEndingSignals(const HeldEndingSignals&) = delete;
  HeldEndingSignals& operator=(const HeldEndingSignals&) = delete;

  /// The signal mask from before, which a child starts with.
  const sigset_t& mask_before() const { return before_; }

 private:
  sigset_t before_;
};

/// Runs `glyphdesk-cmd host_batch_path` through `entry` in a forked child of
/// this process, in its terminal, current directory and environment, and
/// waits for it, with the ending signals held (HeldEndingSignals).
/// The child first puts itself where a newly started program stands: the
/// signals this process handles back at their default actions, the
/// descriptors that would close on exec closed, the "C" locale; and where a
/// batch file's interpreter stands (InterpreterGroup). Returns the child's
/// wait status, or -1 when no child could be made.
int RunInterpreterInChild(CarriedInterpreter entry, const std::string& host_batch_path);

/// How the interpreter of a batch file runs beside the program: in a process
/// group of its own, so that Ctrl+C on the terminal and a signal to the
/// program's process group reach the program alone, and with SIGTTOU and
/// SIGTTIN ignored, so that writing to the terminal from outside its
/// foreground group never stops it (a read gets an error instead). Called in
/// a forked child; `mask` is the signal mask it runs with.
void EnterInterpreterGroup(const sigset_t& mask);

/// Starts `argv[0]` as the interpreter group stands (EnterInterpreterGroup)
/// with posix_spawn, its descriptors as `actions` say (null: this process's
/// own), and waits for it with the ending signals held. Returns 0 with its
/// wait status in `status`, or the errno of why it could not be started.
int SpawnInOwnGroup(const char* const argv[], const posix_spawn_file_actions_t* actions,
                    int& status);

/// What exec would do to a forked child before a new program starts in it:
/// the standard signals this process handles back at their default actions
/// (ignored ones stay ignored, the signal mask stays), descriptors marked
/// close-on-exec closed (others stay open), the "C" locale.
void StartAfresh();

}  // namespace glyphdesk::platform::posix
