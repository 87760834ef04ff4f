#include "services/command_runner.h"

#include "common/text_file.h"
#include "services/console.h"

namespace glyphdesk {

namespace {

platform::ProcessLauncher* g_launcher = nullptr;

platform::ProcessLauncher& Launcher() {
  return g_launcher ? *g_launcher : platform::SystemProcessLauncher();
}

}  // namespace

void SetProcessLauncher(platform::ProcessLauncher* launcher) {
  g_launcher = launcher;
}

std::string BatchCommandLine(std::string_view name, std::string_view parameters) {
  const std::string path = platform::PathInCurrentDirectory(name);
  std::string line = path.find('"') == std::string::npos ? "\"" + path + "\"" : path;
  line += "  ";
  line += parameters;
  return line;
}

void RunBatchFile(std::string_view name, std::string_view parameters) {
  // Whether the interpreter could be started, and how it ended, is not
  // looked at: a failed command shows only as a missing or empty work file.
  Launcher().RunAndWait(BatchCommandLine(name, parameters));
}

void RunCommand(const ShortText& command) {
  RunCommandLine(command.View());
}

void RunCommandLine(std::string_view command) {
  Con().ClrScr();
  // Its own text file, so that a file the caller holds open is not disturbed.
  TextFile batch;
  batch.Rewrite(kBatchFileName);
  batch.WriteLine("@echo off");
  batch.WriteLine(command);
  batch.WriteLine("del Open.bat");
  batch.Close();
  RunBatchFile(kBatchFileName, "");
  Con().ClrScr();
}

std::string LiteralBatchText(std::string_view text) {
  std::string literal;
  for (char byte : text) {
    literal += byte;
    if (byte == '%') literal += '%';
  }
  return literal;
}

}  // namespace glyphdesk
