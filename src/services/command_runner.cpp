#include "services/command_runner.h"

#include <string>

#include "batch/lines.h"
#include "common/runtime_error.h"
#include "common/text_file.h"
#include "platform/files.h"
#include "services/console.h"

namespace glyphdesk {

namespace {

platform::ProcessLauncher* g_launcher = nullptr;
int64_t g_batch_runs = 0;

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
  ++g_batch_runs;
  const platform::LaunchResult run = Launcher().RunAndWait(platform::PathInCurrentDirectory(name));
  if (run.Started()) return;
  platform::RemoveFile(name);
  RuntimeErrorFor(Gbk(u8"无法启动命令解释器 ").Str() + run.interpreter, run.error);
}

int64_t BatchRuns() {
  return g_batch_runs;
}

void RunCommand(const ShortText& command) {
  RunCommandLine(command.View());
}

void RunCommandLine(std::string_view command) {
  RunBatchLines({std::string(command)});
}

void RunBatchLines(const std::vector<std::string>& lines) {
  Con().ClrScr();
  // Its own text file, so that a file the caller holds open is not disturbed.
  TextFile batch;
  batch.Rewrite(kBatchFileName);
  batch.WriteLine(batch::EchoOffLine());
  for (const std::string& line : lines) batch.WriteLine(line);
  batch.WriteLine(batch::SelfDeleteLine(kBatchFileName));
  batch.Close();
  RunBatchFile(kBatchFileName);
  Con().ClrScr();
}

}  // namespace glyphdesk
