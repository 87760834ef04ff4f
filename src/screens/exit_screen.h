// The exit screen: the normal end of every run. It deletes the work files and
// reports left in the current directory, says goodbye and ends the process.
#pragma once

#include "batch/io.h"
#include "common/short_text.h"

namespace glyphdesk {

/// The command that opens the upgrade page in the browser.
ShortText UpgradeCommand();

/// Deletes the work files and reports, shows the goodbye lines on rows 1 to 4
/// and reads one key; Q or q opens the upgrade page first. Returns the key
/// read (for tests); ExitScreen is what the program calls.
uint8_t SayGoodbye(Io& io);

/// SayGoodbye, then the end of the process with exit code 0, whatever the key.
[[noreturn]] void ExitScreen(Io& io);

}  // namespace glyphdesk
