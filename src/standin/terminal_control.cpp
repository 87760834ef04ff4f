#include "standin/terminal_control.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include "standin/output.h"

namespace glyphdesk::standin {

void SetTerminalTitle(const std::string& utf8_title) {
  if (!isatty(STDOUT_FILENO)) return;
  std::string title;
  for (const char c : utf8_title) {
    // Control characters would end the request early.
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7F) title += c;
  }
  WriteToFd(STDOUT_FILENO, "\033]0;" + title + "\007");
}

void ResizeTerminal(int columns, int lines) {
  if (!isatty(STDOUT_FILENO)) return;
  winsize size = {};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0) {
    if (columns <= 0) columns = size.ws_col;
    if (lines <= 0) lines = size.ws_row;
  }
  if (columns <= 0 || lines <= 0) return;
  WriteToFd(STDOUT_FILENO, "\033[8;" + std::to_string(lines) + ";" + std::to_string(columns) + "t");
}

}  // namespace glyphdesk::standin
