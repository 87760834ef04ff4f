// What the rest of the POSIX side asks of the terminal console device.
#pragma once

namespace glyphdesk::platform::posix {

/// Before a child process runs in the terminal: leave the program's screen,
/// so that the child writes on a plain terminal from the top-left corner.
/// The keys stay in the program's mode (no echo, no line editing): what is
/// typed meanwhile is read afterwards. Nothing when no terminal is in use.
void SuspendTerminal();
/// After the child has ended: take the terminal back and draw the window's
/// cells again.
void ResumeTerminal();

}  // namespace glyphdesk::platform::posix
