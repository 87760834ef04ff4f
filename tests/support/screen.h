// What a test hands the code it drives, as the program's entry hands it to
// the screens: a console layer over a virtual console and a command runner on
// a launcher (the system's, or one that records the batch files it is asked
// to run).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "batch/command_runner.h"
#include "batch/io.h"
#include "platform/process.h"
#include "support/test_console.h"

namespace glyphdesk::testing {

class TestScreen : public TestConsole {
 public:
  /// Batch files go to the system's command interpreter.
  TestScreen();
  /// Batch files go to `launcher`, which must outlive the screen.
  explicit TestScreen(platform::ProcessLauncher& launcher);

  CommandRunner& runner() { return runner_; }
  /// The console and the runner together, for the screens.
  Io& io() { return io_; }

 private:
  CommandRunner runner_;
  Io io_;
};

/// Records the path of every batch file it is asked to run (in
/// `command_lines`) together with the file's text at that moment, and then acts the batch out
/// through `act` (which sees the batch text), if given.
class RecordingLauncher : public platform::ProcessLauncher {
 public:
  platform::LaunchResult RunAndWait(const std::string& batch_path) override;

  std::function<void(const std::string& batch)> act;
  std::vector<std::string> command_lines;
  std::vector<std::string> batches;
  /// The middle lines of the batch files RunCommand wrote, in order: the commands.
  std::vector<std::string> Commands() const;
};

}  // namespace glyphdesk::testing
