// What the screens of a run work through: the console they draw on and read
// keys from, and the runner of their batch files. Both are made once at the
// program's entry (program/entry.cpp) and handed down; a test makes its own over
// a virtual console and a recording launcher.
#pragma once

#include "batch/command_runner.h"
#include "console/console.h"

namespace glyphdesk {

struct Io {
  Console& console;
  /// Clears `console` around every batch file it runs.
  CommandRunner& runner;
};

}  // namespace glyphdesk
