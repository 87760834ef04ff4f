// The terminal modes the program changes, kept as a stack of undo actions so
// that every way out of the program (a normal exit, the run-time error stop,
// a fatal signal) and every hand-over to a child process puts the terminal
// back as it was found.
#pragma once

#include <termios.h>

#include <atomic>
#include <functional>
#include <string_view>

namespace glyphdesk::platform::posix {

class ModeStack {
 public:
  /// How to undo one mode. `undo` runs on the ordinary paths. A signal
  /// handler may not call into curses or allocate, so there the mode is
  /// undone by writing `signal_bytes` to `fd` and, when `termios_fd` is not
  /// -1, setting `termios` on `termios_fd`.
  struct Undo {
    std::function<void()> undo;
    int fd = -1;
    std::string_view signal_bytes;  // must outlive the entry
    int termios_fd = -1;
    struct termios termios {};
  };

  static constexpr int kCapacity = 8;

  /// Records a mode just changed. Beyond kCapacity modes the undo runs at
  /// once instead, so nothing is left changed.
  void Push(Undo undo);
  /// Undoes every recorded mode, the last one first, and forgets them.
  void RestoreAll() { RestoreDownTo(0); }
  /// Undoes the modes recorded after the first `count`, the last one first.
  void RestoreDownTo(int count);
  /// RestoreAll for a signal handler: only async-signal-safe calls.
  void RestoreFromSignal();
  int size() const { return count_.load(); }

 private:
  Undo entries_[kCapacity];
  std::atomic<int> count_{0};
};

/// The modes of this process's terminal.
ModeStack& TerminalModes();

/// Makes SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV and SIGABRT restore
/// TerminalModes() before they take their course (the handler that was there
/// before, or the default action). A signal that is ignored stays ignored.
/// Does its work once.
void InstallRestoringSignalHandlers();

}  // namespace glyphdesk::platform::posix
