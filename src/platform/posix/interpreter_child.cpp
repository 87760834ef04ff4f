#include "platform/posix/interpreter_child.h"

#include <dirent.h>
#include <fcntl.h>
#include <locale.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "host/gbk.h"

namespace glyphdesk::platform::posix {

void StartAfresh() {
  // The standard signals only: neither the program nor the libraries it uses
  // handle a real-time one, and each look costs a call into the kernel.
  for (int signal_number = 1; signal_number < SIGRTMIN; ++signal_number) {
    struct sigaction action {};
    if (sigaction(signal_number, nullptr, &action) != 0) continue;
    const bool handled = (action.sa_flags & SA_SIGINFO) != 0 ||
                         (action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN);
    if (handled) signal(signal_number, SIG_DFL);
  }
  std::vector<int> open_fds;
  if (DIR* fds = opendir("/proc/self/fd")) {
    const int own = dirfd(fds);
    while (const dirent* entry = readdir(fds)) {
      const int fd = std::atoi(entry->d_name);
      if (fd > STDERR_FILENO && fd != own) open_fds.push_back(fd);
    }
    closedir(fds);
  } else {
    for (int fd = STDERR_FILENO + 1; fd < 1024; ++fd) open_fds.push_back(fd);
  }
  for (const int fd : open_fds) {
    const int flags = fcntl(fd, F_GETFD);
    if (flags >= 0 && (flags & FD_CLOEXEC)) close(fd);
  }
  setlocale(LC_ALL, "C");
}

HeldEndingSignals::HeldEndingSignals() {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal_number);
  pthread_sigmask(SIG_BLOCK, &ending, &before_);
}

HeldEndingSignals::~HeldEndingSignals() {
  pthread_sigmask(SIG_SETMASK, &before_, nullptr);
}

void EnterInterpreterGroup(const sigset_t& mask) {
  setpgid(0, 0);
  signal(SIGTTOU, SIG_IGN);
  signal(SIGTTIN, SIG_IGN);
  pthread_sigmask(SIG_SETMASK, &mask, nullptr);
}

int SpawnInOwnGroup(const char* const argv[], const posix_spawn_file_actions_t* actions,
                    int& status) {
  const HeldEndingSignals held;
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  // What EnterInterpreterGroup does in a forked child: the attributes give
  // the group and the mask; an ignored signal stays ignored across exec.
  posix_spawnattr_setpgroup(&attributes, 0);
  posix_spawnattr_setsigmask(&attributes, &held.mask_before());
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK);
  struct sigaction ignore {
  }, before_ttou{}, before_ttin{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGTTOU, &ignore, &before_ttou);
  sigaction(SIGTTIN, &ignore, &before_ttin);
  pid_t child = -1;
  const int error =
      posix_spawn(&child, argv[0], actions, &attributes, const_cast<char* const*>(argv), environ);
  sigaction(SIGTTOU, &before_ttou, nullptr);
  sigaction(SIGTTIN, &before_ttin, nullptr);
  posix_spawnattr_destroy(&attributes);
  if (error != 0) return error;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return 0;
}

namespace {

/// Loads, once and in this process, the GBK converters (a character-set
/// module each) that nearly every child needs: the children inherit them
/// rather than each loading them again. Converting holds no other state.
void LoadConvertersOnce() {
  static const bool loaded = [] {
    host::GbkToUtf8("\xb0\xa1");
    host::Utf8ToGbk("\xe5\x95\x8a");
    return true;
  }();
  (void)loaded;
}

}  // namespace

int RunInterpreterInChild(CarriedInterpreter entry, const std::string& host_batch_path) {
  LoadConvertersOnce();
  // Bytes the program has buffered would otherwise go out twice.
  std::fflush(nullptr);
  const HeldEndingSignals held;
  const pid_t child = fork();
  if (child < 0) return -1;
  if (child == 0) {
    StartAfresh();
    EnterInterpreterGroup(held.mask_before());
    const char* argv[] = {"glyphdesk-cmd", host_batch_path.c_str(), nullptr};
    const int code = entry(2, argv);
    std::fflush(nullptr);
    // Not exit: the program's own exit handlers (the terminal put back, its
    // files closed) belong to the parent.
    _exit(code);
  }
  // Also here, so that the group is made before anything is sent to it.
  setpgid(child, child);
  int status = 0;
  while (waitpid(child, &status, 0) < 0) {
    if (errno != EINTR) return -1;
  }
  return status;
}

}  // namespace glyphdesk::platform::posix
