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
#include "platform/process.h"

namespace glyphdesk {

/// The name of the batch file the runner and the listing capture write.
inline constexpr const char* kBatchFileName = work_files::kBatch;

/// Clears the screen, writes "@echo off", `command` and "del Open.bat" into
/// Open.bat in the current directory, runs it, waits, and clears the screen.
void RunCommand(const ShortText& command);
/// The same for a command line of any length, written whole: for commands
/// that carry a path typed by the user, which must never be cut.
void RunCommandLine(std::string_view command);

/// The same for several command lines in one batch file: each runs to its
/// end, in order, whatever the one before it did.
void RunBatchLines(const std::vector<std::string>& lines);

/// How many batch files have been run since the program started.
int64_t BatchRuns();

/// Starts the command interpreter on a batch file in the current directory
/// that is already written and closed, and waits for it; the screen is left as
/// the batch left it. When the interpreter cannot be started, the batch file
/// is removed and the program ends in the run-time error stop, naming the
/// interpreter and the reason.
void RunBatchFile(std::string_view name);

/// The launcher the runner uses; the system's one unless a test put another.
void SetProcessLauncher(platform::ProcessLauncher* launcher);

}  // namespace glyphdesk
