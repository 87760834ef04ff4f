// Whether the program can draw its window on the terminal it was started on.
#pragma once

#include <string>

namespace glyphdesk::platform::posix {

/// Why the window cannot be drawn, one line of English, or "" when it can.
/// With neither standard input nor standard output a terminal, nothing is
/// drawn and keys come from a script: "" too. A terminal on standard input
/// wants one on standard output, and that one must be known to the terminal
/// database (TERM) and able to clear itself and place the cursor.
std::string TerminalProblem(bool input_is_terminal, bool output_is_terminal);

}  // namespace glyphdesk::platform::posix
