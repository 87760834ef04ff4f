#include <cstdio>
#include <string>

#include "platform/command_drive.h"
#include "shell/entry.h"

int main() {
  // Without a drive for the commands every one of them would fail unseen:
  // say so before start-up runs the first.
  if (const std::string problem = glyphdesk::platform::CommandDriveProblem(); !problem.empty()) {
    std::fprintf(stderr, "glyphdesk: %s\n", problem.c_str());
    return 1;
  }
  return glyphdesk::ProgramEntry();
}
