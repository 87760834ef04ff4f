#include "batch/command_runner.h"

#include <string>

#include "batch/lines.h"
#include "common/runtime_error.h"
#include "common/text_file.h"
#include "platform/files.h"

namespace glyphdesk {

void CommandRunner::RunBatchFile(std::string_view name) {
  // Qualified with the current directory, so that no other file of that name
  // can run in its place. How the batch file ended is not looked at: a failed
  // command shows only as a missing or empty work file. An interpreter that
  // cannot be started runs none of the program's commands, so the program
  // ends, saying which and why, and leaves no batch file for no one to run.
  ++batch_runs_;
  const platform::LaunchResult run = launcher_.RunAndWait(platform::PathInCurrentDirectory(name));
  if (run.Started()) return;
  platform::RemoveFile(name);
  throw FailureFor(Gbk(u8"无法启动命令解释器 ").Str() + run.interpreter, run.error);
}

void CommandRunner::RunCommand(const ShortText& command) {
  RunCommandLine(command.View());
}

void CommandRunner::RunCommandLine(std::string_view command) {
  RunBatchLines({std::string(command)});
}

void CommandRunner::RunBatchLines(const std::vector<std::string>& lines) {
  console_.ClrScr();
  // Its own text file, so that a file the caller holds open is not disturbed.
  TextFile batch;
  batch.Rewrite(work_files::kBatch);
  batch.WriteLine(batch::EchoOffLine());
  for (const std::string& line : lines) batch.WriteLine(line);
  batch.WriteLine(batch::SelfDeleteLine(work_files::kBatch));
  batch.Close();
  RunBatchFile(work_files::kBatch);
  console_.ClrScr();
}

}  // namespace glyphdesk
