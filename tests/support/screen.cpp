#include "support/screen.h"

#include <strings.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/encoding.h"

namespace glyphdesk::testing {

TestScreen::TestScreen() : TestScreen(platform::SystemProcessLauncher()) {}
TestScreen::TestScreen(platform::ProcessLauncher& launcher)
    : runner_(console(), launcher), io_(runner_) {}

platform::LaunchResult RecordingLauncher::RunAndWait(const std::string& batch_path) {
  command_lines.push_back(batch_path);
  std::string path = batch_path;
  // The batch file may stand under another letter case (a leftover OPEN.BAT
  // keeps its name when it is rewritten), as the interpreter would find it.
  const std::filesystem::path wanted(path);
  for (const auto& entry : std::filesystem::directory_iterator(wanted.parent_path())) {
    if (strcasecmp(entry.path().filename().string().c_str(), wanted.filename().string().c_str()) ==
        0) {
      path = entry.path().string();
    }
  }
  {
    // Closed before `act` runs: Windows does not delete a file that is open.
    std::ifstream in(path, std::ios::binary);
    batches.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  if (act) act(batches.back());
  return {};
}

std::vector<std::string> RecordingLauncher::Commands() const {
  std::vector<std::string> commands;
  const std::string head = "@echo off\r\n";
  const std::string tail = "\r\ndel Open.bat\r\n";
  for (const std::string& batch : batches) {
    if (batch.rfind(head, 0) == 0 && batch.size() >= head.size() + tail.size() &&
        batch.compare(batch.size() - tail.size(), tail.size(), tail) == 0) {
      commands.push_back(batch.substr(head.size(), batch.size() - head.size() - tail.size()));
    }
  }
  return commands;
}

}  // namespace glyphdesk::testing
