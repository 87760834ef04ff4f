// Requests to the terminal the interpreter runs in, for "title" and "mode".
// They go to standard output only when it is a terminal, so that they never
// land in a file.
#pragma once

#include <string>

namespace glyphdesk::standin {

/// Sets the window title (UTF-8).
void SetTerminalTitle(const std::string& utf8_title);

/// Asks the terminal for a window of `columns` by `lines`; 0 keeps that one.
void ResizeTerminal(int columns, int lines);

}  // namespace glyphdesk::standin
