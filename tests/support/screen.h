// What a test hands the code it drives, as the program's entry hands it to
// the screens: a console layer over a virtual console and a command runner on
// a launcher (the system's, or one that records the batch files it is asked
// to run).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/process.h"
#include "services/command_runner.h"
#include "services/console.h"
#include "services/io.h"
#include "support/virtual_console.h"

namespace glyphdesk::testing {

class TestScreen {
 public:
  /// Batch files go to the system's command interpreter.
  TestScreen();
  /// Batch files go to `launcher`, which must outlive the screen.
  explicit TestScreen(platform::ProcessLauncher& launcher);
  TestScreen(const TestScreen&) = delete;
  TestScreen& operator=(const TestScreen&) = delete;

  platform::VirtualConsole& device() { return device_; }
  Console& console() { return console_; }
  CommandRunner& runner() { return runner_; }
  /// The console and the runner together, for the screens.
  Io& io() { return io_; }
  /// Row `row` (1-based) as UTF-8, trailing blanks cut.
  std::string Row(int row) const;
  /// The cursor, 1-based (column, row).
  std::pair<int, int> Cursor() const;
  void Type(std::string_view keys) { device_.QueueBytes(keys); }

 private:
  platform::VirtualConsole device_;
  Console console_;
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

/// GBK to UTF-8 and back, for comparing with readable literals.
std::string Utf8(std::string_view gbk);
std::string GbkOf(std::string_view utf8);

}  // namespace glyphdesk::testing
