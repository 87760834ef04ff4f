#include "platform/posix/terminal_keyboard.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>

#include "platform/posix/write_all.h"
#include "platform/system.h"

namespace glyphdesk::platform::posix {

bool TerminalKeyboard::ReadMore() {
  if (ended_) EndOfInput();
  const bool pause_counts = from_terminal_ && parser_.Waiting();
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  const int pause = parser_.InPaste() ? kPastePauseMs : kSequencePauseMs;
  const int waited = poll(&ready, 1, pause_counts ? pause : -1);
  if (waited == 0) {
    parser_.Flush();
    return true;
  }
  if (waited < 0) return errno != EINTR;
  char buffer[4096];
  const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  if (got > 0) {
    parser_.Feed(std::string_view(buffer, static_cast<size_t>(got)));
    return true;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return true;
  ended_ = true;
  parser_.Flush();
  return true;
}

void TerminalKeyboard::EndOfInput() {
  RestoreConsole();
  WriteAll(STDERR_FILENO, from_terminal_ ? "glyphdesk: the terminal sent no more keys\n"
                                         : "glyphdesk: end of scripted keys\n");
  ExitProcess(kEndOfInputExitCode);
}

}  // namespace glyphdesk::platform::posix
