#include "services/command_runner.h"

#include <string>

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

void RunBatchFile(std::string_view name) {
  // Qualified with the current directory, so that no other file of that name
  // can run in its place. Whether the interpreter could be started, and how
  // it ended, is not looked at: a failed command shows only as a missing or
  // empty work file.
  Launcher().RunAndWait(platform::PathInCurrentDirectory(name));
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
  RunBatchFile(kBatchFileName);
  Con().ClrScr();
}

ShortText RunCommandForErrorLine(std::string_view command) {
  constexpr char kErrorFile[] = "Tmp.Txt";
  RunCommandLine(std::string(command) + " 2>" + kErrorFile);
  TextFile errors;
  errors.Reset(kErrorFile);
  ShortText line;
  while (line.Empty() && !errors.Eof()) line = errors.ReadLine();
  errors.Close();
  RunCommand(ShortText("del ") + kErrorFile);
  return line;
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
