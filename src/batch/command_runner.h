// The command runner: every action of the program on the system is a command
// line of the command interpreter, written into a batch file and run.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "batch/lines.h"
#include "batch/work_files.h"
#include "common/short_text.h"
#include "console/console.h"
#include "platform/process.h"

namespace glyphdesk {

/// Runs the program's batch files on the launcher it is given, clearing the
/// console around each set of command lines it writes, and counts them. One
/// is made at the program's entry and handed to what runs commands; tests
/// give it a launcher that records. It holds the run's source of work names,
/// since every work file is one of a batch it runs.
class CommandRunner {
 public:
  CommandRunner(Console& console, platform::ProcessLauncher& launcher)
      : console_(console), launcher_(launcher) {}
  CommandRunner(const CommandRunner&) = delete;
  CommandRunner& operator=(const CommandRunner&) = delete;

  /// Clears the screen, writes "@echo off", `command` and "del Open.bat" into
  /// Open.bat in the current directory, runs it, waits, and clears the screen.
  void RunCommand(const ShortText& command);
  /// The same for a command line of any length, written whole: for commands
  /// that carry a path typed by the user, which must never be cut.
  void RunCommandLine(std::string_view command);

  /// The same for several command lines in one batch file: each runs to its
  /// end, in order, whatever the one before it did.
  void RunBatchLines(const std::vector<std::string>& lines);

  /// Starts the command interpreter on a batch file in the current directory
  /// that is already written and closed, and waits for it; the screen is left
  /// as the batch left it. When the interpreter cannot be started, the batch
  /// file is removed and the program ends in the run-time error stop, naming
  /// the interpreter and the reason.
  void RunBatchFile(std::string_view name);

  /// The console it clears around the command lines it writes.
  Console& console() { return console_; }

  /// How many batch files this runner has run.
  int64_t BatchRuns() const { return batch_runs_; }

  /// The work names and the checks' tags of this run.
  work_files::WorkNames& work_names() { return work_names_; }

 private:
  Console& console_;
  platform::ProcessLauncher& launcher_;
  int64_t batch_runs_ = 0;
  work_files::WorkNames work_names_;
};

}  // namespace glyphdesk
