// Kept apart from the device: <term.h> makes a macro of every capability
// name.
#include "platform/posix/terminal_check.h"

#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>
#include <ncursesw/term.h>

#include <cstdlib>

namespace glyphdesk::platform::posix {

namespace {

bool HasString(const char* name) {
  const char* value = tigetstr(name);
  return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

}  // namespace

std::string TerminalProblem(bool input_is_terminal, bool output_is_terminal) {
  if (!output_is_terminal) {
    if (!input_is_terminal) return "";
    return "standard output is not a terminal, so the window cannot be drawn: start glyphdesk "
           "with its output on the terminal";
  }
  const char* term = std::getenv("TERM");
  if (term == nullptr || *term == '\0') {
    return "TERM is not set, so the window cannot be drawn on this terminal";
  }
  const std::string named = std::string("cannot draw on this terminal (TERM=") + term + "): ";
  int error = 0;
  if (setupterm(term, STDOUT_FILENO, &error) != OK) {
    return named + "the terminal database does not know it";
  }
  const bool addressable = HasString("cup") && HasString("clear");
  del_curterm(cur_term);
  if (!addressable) return named + "it cannot clear the screen and place the cursor";
  return "";
}

}  // namespace glyphdesk::platform::posix
