#include "platform/posix/terminal_modes.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "platform/posix/write_all.h"

namespace glyphdesk::platform::posix {

namespace {

constexpr int kRestoringSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGSEGV, SIGABRT};
constexpr int kSignalCount = sizeof kRestoringSignals / sizeof kRestoringSignals[0];
struct sigaction g_previous[kSignalCount];

void RestoreThenCarryOn(int signal_number, siginfo_t* info, void* context) {
  const int saved_errno = errno;
  TerminalModes().RestoreFromSignal();
  int index = 0;
  while (index < kSignalCount && kRestoringSignals[index] != signal_number) ++index;
  const struct sigaction& previous = g_previous[index];
  if (previous.sa_flags & SA_SIGINFO) {
    sigaction(signal_number, &previous, nullptr);
    errno = saved_errno;
    previous.sa_sigaction(signal_number, info, context);
    return;
  }
  if (previous.sa_handler != SIG_DFL && previous.sa_handler != SIG_IGN) {
    sigaction(signal_number, &previous, nullptr);
    errno = saved_errno;
    previous.sa_handler(signal_number);
    return;
  }
  // The default action: raised again, it ends the process as the signal
  // would have once this handler returns and unblocks it.
  signal(signal_number, SIG_DFL);
  raise(signal_number);
  errno = saved_errno;
}

}  // namespace

void ModeStack::Push(Undo undo) {
  const int count = count_.load();
  if (count == kCapacity) {
    if (undo.undo) undo.undo();
    return;
  }
  entries_[count] = std::move(undo);
  count_.store(count + 1);
}

void ModeStack::RestoreDownTo(int kept) {
  for (int count = count_.load(); count > kept; count = count_.load()) {
    Undo& top = entries_[count - 1];
    if (top.undo) top.undo();
    // Forgotten only once undone: a signal in between undoes it again, which
    // does no harm.
    count_.store(count - 1);
    top = Undo{};
  }
}

void ModeStack::RestoreFromSignal() {
  for (int count = count_.load(); count > 0; count = count_.load()) {
    const Undo& top = entries_[count - 1];
    if (top.fd >= 0) WriteAll(top.fd, top.signal_bytes);
    if (top.termios_fd >= 0) tcsetattr(top.termios_fd, TCSANOW, &top.termios);
    count_.store(count - 1);
  }
}

ModeStack& TerminalModes() {
  // Never destroyed: a signal may come while static objects are being torn
  // down at exit.
  static ModeStack* const modes = new ModeStack;
  return *modes;
}

void InstallRestoringSignalHandlers() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  TerminalModes();  // made now, not first in a handler
  for (int i = 0; i < kSignalCount; ++i) {
    struct sigaction previous {};
    sigaction(kRestoringSignals[i], nullptr, &previous);
    if (!(previous.sa_flags & SA_SIGINFO) && previous.sa_handler == SIG_IGN) continue;
    g_previous[i] = previous;
    struct sigaction action {};
    action.sa_sigaction = RestoreThenCarryOn;
    action.sa_flags = SA_SIGINFO | SA_RESTART;
    sigemptyset(&action.sa_mask);
    sigaction(kRestoringSignals[i], &action, nullptr);
  }
}

}  // namespace glyphdesk::platform::posix
