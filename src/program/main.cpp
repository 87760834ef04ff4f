// The tool's program: it puts the layers together. On POSIX it carries the
// stand-in command interpreter's code and hands it to the platform, which runs
// every batch file through it in a forked child. Given arguments, it does
// one action from the command line instead of opening its screens.
#include <cstdio>
#include <string>

#include "cli/cli.h"
#include "cli/command_line.h"
#include "platform/command_drive.h"
#include "platform/process.h"
#include "platform/system.h"
#include "program/entry.h"
#if !defined(_WIN32)
#include "host/gbk.h"
#include "standin/entry.h"
#endif

int main(int argc, char** argv) {
  glyphdesk::platform::SaveConsole();
  const bool command_line = argc > 1;
  const int cannot_run = command_line ? glyphdesk::cli::kExitCannotRun : 1;
#if !defined(_WIN32)
  glyphdesk::platform::CarryInterpreter(&glyphdesk::standin::InterpreterMain);
  // Every text of the program is GBK, and the terminal and the host's names
  // are UTF-8: without the conversion nothing would read right.
  if (const std::string problem = glyphdesk::host::ConversionProblem(); !problem.empty()) {
    std::fprintf(stderr, "glyphdesk: GBK text cannot be shown here: %s\n", problem.c_str());
    return cannot_run;
  }
#endif
  // Without a drive for the commands every one of them would fail unseen:
  // say so before start-up runs the first.
  if (const std::string problem = glyphdesk::platform::CommandDriveProblem(); !problem.empty()) {
    std::fprintf(stderr, "glyphdesk: %s\n", problem.c_str());
    return cannot_run;
  }
  if (command_line) return glyphdesk::cli::CommandLineMain(argc, argv);
  return glyphdesk::ProgramEntry();
}
