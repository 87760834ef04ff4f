#include "services/command_runner.h"

#include <string>

#include "common/runtime_error.h"
#include "common/text_file.h"
#include "platform/files.h"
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
  // can run in its place. How the batch file ended is not looked at: a failed
  // command shows only as a missing or empty work file. An interpreter that
  // cannot be started runs none of the program's commands, so the program
  // ends, saying which and why, and leaves no batch file for no one to run.
  const platform::LaunchResult run = Launcher().RunAndWait(platform::PathInCurrentDirectory(name));
  if (run.Started()) return;
  platform::RemoveFile(name);
  RuntimeErrorFor(Gbk(u8"无法启动命令解释器 ").Str() + run.interpreter, run.error);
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
