// The stand-in command interpreter run from the tool's own program image: a
// forked child that starts afresh as glyphdesk-cmd would and carries out one
// batch file through the interpreter's code the program carries.
#pragma once

#include <sys/types.h>

#include <string>

#include "platform/process.h"

namespace glyphdesk::platform::posix {

/// Runs `glyphdesk-cmd host_batch_path` through `entry` in a forked child of
/// this process, in its terminal, current directory and environment, and
/// waits for it.
/// The child first puts itself where a newly started program stands: the
/// signals this process handles back at their default actions, the
/// descriptors that would close on exec closed, the "C" locale. Returns the
/// child's wait status, or -1 when no child could be made.
int RunInterpreterInChild(CarriedInterpreter entry, const std::string& host_batch_path);

/// What exec would do to a forked child before a new program starts in it:
/// the standard signals this process handles back at their default actions
/// (ignored ones stay ignored, the signal mask stays), descriptors marked
/// close-on-exec closed (others stay open), the "C" locale.
void StartAfresh();

}  // namespace glyphdesk::platform::posix
