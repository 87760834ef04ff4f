// The desktop's opener for "start" and "explorer": started with an argument
// vector (never through a shell), in a new session so that it outlives the
// interpreter, with its input and output on /dev/null so that nothing it says
// lands in the tool's screen.
#include <fcntl.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>

#include "standin/commands.h"
#include "standin/setup.h"

namespace glyphdesk::standin {

bool IsWebAddress(std::string_view text) {
  const size_t colon = text.find(':');
  if (colon == std::string_view::npos || colon < 2) return false;
  for (size_t i = 0; i < colon; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (!std::isalpha(c) && !(i > 0 && (std::isdigit(c) || c == '+' || c == '-' || c == '.'))) {
      return false;
    }
  }
  return true;
}

namespace {

/// Closes every descriptor from 3 up: in one call where the system has one
/// (close_range on Linux 5.9 and later, closefrom on the BSDs), else one by
/// one up to the limit.
void CloseDescriptorsFromThree() {
#if defined(SYS_close_range)
  if (syscall(SYS_close_range, 3U, ~0U, 0U) == 0) return;
#elif defined(__FreeBSD__) || defined(__OpenBSD__) || defined(__NetBSD__) || defined(__DragonFly__)
  closefrom(3);
  return;
#endif
  const long open_max = sysconf(_SC_OPEN_MAX);
  for (int fd = 3; fd < (open_max > 0 && open_max < 65536 ? open_max : 65536); ++fd) close(fd);
}

}  // namespace

void OpenWithDesktop(const Context& context, const std::string& target) {
  std::vector<std::string> words = context.opener;
  if (words.empty() && context.opener_from_path) words = DesktopOpenerFromPath();
  if (words.empty()) return;
  words.push_back(target);
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child < 0) return;
  if (child == 0) {
    setsid();
    const pid_t opener = fork();
    if (opener != 0) _exit(0);  // the opener's parent is now init
    const int null = open("/dev/null", O_RDWR);
    if (null >= 0) {
      dup2(null, 0);
      dup2(null, 1);
      dup2(null, 2);
      if (null > 2) close(null);
    }
    // Nothing else of the tool's (a terminal, a pipe) is handed on.
    CloseDescriptorsFromThree();
    execvp(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

}  // namespace glyphdesk::standin
