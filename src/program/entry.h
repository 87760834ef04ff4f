// The program entry: start-up, the first-use settings screen when no mode is
// stored, then the main menu, which never returns.
#pragma once

#include "common/runtime_error.h"

namespace glyphdesk {

/// Runs the screens; a RunFailure from any of them ends the run in
/// StopScreens.
int ProgramEntry();

/// The run-time error stop of the screens: restores the terminal, writes
/// the failure's message (when it has one) and CR LF, then its report, to
/// the standard output as the console shows text (GBK on Windows, UTF-8 on
/// a POSIX terminal), and ends the process with the failure's number.
[[noreturn]] void StopScreens(const RunFailure& failure);

}  // namespace glyphdesk
