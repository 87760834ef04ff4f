// What the rest of the POSIX side asks of the terminal console device.
#pragma once

namespace glyphdesk::platform::posix {

/// Before a child process runs in the terminal: leave the program's terminal
/// modes, so that the child writes on a plain terminal from the top-left
/// corner. Nothing when no terminal is in use.
void SuspendTerminal();
/// After the child has ended: take the terminal back and draw the window's
/// cells again.
void ResumeTerminal();

}  // namespace glyphdesk::platform::posix
