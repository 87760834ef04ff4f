// What the screens of a run work through: the console they draw on and read
// keys from, and the runner of their batch files, which clears that same
// console around the command lines it writes. Both are made once at the
// program's entry (program/entry.cpp) and handed down; a test makes its own
// over a virtual console and a recording launcher.
#pragma once

#include "batch/command_runner.h"
#include "console/console.h"

namespace glyphdesk {

struct Io {
  explicit Io(CommandRunner& batches) : console(batches.console()), runner(batches) {}

  Console& console;  ///< the runner's own
  CommandRunner& runner;
};

}  // namespace glyphdesk
