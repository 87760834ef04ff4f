#include "platform/posix/interpreter_child.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <locale.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

namespace glyphdesk::platform::posix {
namespace {

void Handler(int) {}

TEST(InterpreterChild, StartsAfreshAsAProgramStartedByExecWould) {
  // The state the tool is in when it runs a batch file: a UTF-8 character
  // type, handlers on its signals, some ignored, descriptors of both kinds.
  const char* utf8 = setlocale(LC_CTYPE, "C.UTF-8");
  struct sigaction handled {};
  handled.sa_handler = Handler;
  struct sigaction before_usr1 {
  }, before_usr2{}, before_winch{};
  sigaction(SIGUSR1, &handled, &before_usr1);
  sigaction(SIGWINCH, &handled, &before_winch);
  struct sigaction ignored {};
  ignored.sa_handler = SIG_IGN;
  sigaction(SIGUSR2, &ignored, &before_usr2);
  const int closes_on_exec = open("/dev/null", O_RDONLY | O_CLOEXEC);
  const int stays_open = open("/dev/null", O_RDONLY);
  ASSERT_GE(closes_on_exec, 0);
  ASSERT_GE(stays_open, 0);

  int report[2];
  ASSERT_EQ(pipe(report), 0);
  const pid_t child = fork();
  if (child == 0) {
    close(report[0]);
    StartAfresh();
    const auto handler_of = [](int signal_number) {
      struct sigaction now {};
      sigaction(signal_number, nullptr, &now);
      return now.sa_handler == SIG_DFL ? 'D' : now.sa_handler == SIG_IGN ? 'I' : 'H';
    };
    std::string seen;
    seen += handler_of(SIGUSR1);
    seen += handler_of(SIGWINCH);
    seen += handler_of(SIGUSR2);
    seen += fcntl(closes_on_exec, F_GETFD) < 0 ? 'c' : 'o';
    seen += fcntl(stays_open, F_GETFD) < 0 ? 'c' : 'o';
    seen += std::strcmp(setlocale(LC_CTYPE, nullptr), "C") == 0 ? 'C' : '?';
    (void)!write(report[1], seen.data(), seen.size());
    _exit(0);
  }
  close(report[1]);
  char buffer[16] = {};
  const ssize_t got = read(report[0], buffer, sizeof buffer);
  close(report[0]);
  int status = 0;
  waitpid(child, &status, 0);

  // Handled signals are at their defaults, the ignored one still ignored;
  // only the descriptor marked close-on-exec is gone; the locale is "C".
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0), "DDIcoC");
  // This process is as it was.
  struct sigaction now {};
  sigaction(SIGUSR1, nullptr, &now);
  EXPECT_EQ(now.sa_handler, Handler);
  EXPECT_GE(fcntl(closes_on_exec, F_GETFD), 0);

  close(closes_on_exec);
  close(stays_open);
  sigaction(SIGUSR1, &before_usr1, nullptr);
  sigaction(SIGUSR2, &before_usr2, nullptr);
  sigaction(SIGWINCH, &before_winch, nullptr);
  if (utf8) setlocale(LC_CTYPE, "C");
}

int g_report_fd = -1;

/// A carried interpreter that writes down where it runs: its own process
/// group or not, SIGINT blocked or not, SIGTTOU ignored or not.
int ReportWhereItRuns(int, const char* const*) {
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  struct sigaction ttou {};
  sigaction(SIGTTOU, nullptr, &ttou);
  std::string seen;
  seen += getpgrp() == getpid() ? 'G' : 'g';
  seen += sigismember(&mask, SIGINT) ? 'b' : 'U';
  seen += ttou.sa_handler == SIG_IGN ? 'I' : 'd';
  return write(g_report_fd, seen.data(), seen.size()) == 3 ? 7 : 1;
}

TEST(InterpreterChild, RunsInAGroupOfItsOwnWithTheMaskFromBefore) {
  int report[2];
  ASSERT_EQ(pipe(report), 0);
  g_report_fd = report[1];
  const int status = RunInterpreterInChild(&ReportWhereItRuns, "Open.bat");
  close(report[1]);
  char buffer[8] = {};
  const ssize_t got = read(report[0], buffer, sizeof buffer);
  close(report[0]);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 7);
  // While the child ran this process held SIGINT; the child did not.
  EXPECT_EQ(std::string(buffer, got > 0 ? static_cast<size_t>(got) : 0), "GUI");
  sigset_t mask;
  pthread_sigmask(SIG_SETMASK, nullptr, &mask);
  EXPECT_FALSE(sigismember(&mask, SIGINT)) << "held past the child's end";
}

}  // namespace
}  // namespace glyphdesk::platform::posix
