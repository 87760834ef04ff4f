// The keys as the terminal device reads them from standard input: a
// terminal's bytes, or a script of key bytes, through the terminal input
// parser, with the pauses that tell a lone ESC from a sequence and a paste's
// end from a paste that lost its end marker.
#pragma once

#include "platform/console_device.h"
#include "platform/posix/terminal_input.h"

namespace glyphdesk::platform::posix {

class TerminalKeyboard {
 public:
  /// How long a terminal may pause inside an escape sequence: a lone ESC is
  /// the Escape key once this much time has passed without another byte.
  static constexpr int kSequencePauseMs = 50;
  /// How long a paste may pause before it counts as ended without its end
  /// marker: what came is pasted text, and the keys after it are keys again.
  static constexpr int kPastePauseMs = 500;
  static constexpr int kEndOfInputExitCode = 3;

  /// `from_terminal`: standard input is a terminal, whose pauses count. A
  /// script's bytes are taken as they come: whether ESC starts a sequence is
  /// decided by the bytes that follow, never by time.
  explicit TerminalKeyboard(bool from_terminal) : from_terminal_(from_terminal) {}

  bool HasEvent() const { return parser_.HasEvent(); }
  /// See TerminalInputParser::NextStartsKey.
  bool NextStartsKey() const { return parser_.NextStartsKey(); }
  InputEvent NextEvent() { return parser_.NextEvent(); }

  /// Waits for more bytes and takes them, or for a pause that ends what is
  /// held. False when a signal came in between (a resized terminal). At the
  /// end of the input, once its last events are taken, the program ends
  /// with a message and kEndOfInputExitCode.
  bool ReadMore();

 private:
  [[noreturn]] void EndOfInput();

  const bool from_terminal_;
  TerminalInputParser parser_;
  bool ended_ = false;
};

}  // namespace glyphdesk::platform::posix
