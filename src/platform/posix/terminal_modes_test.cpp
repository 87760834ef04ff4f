#include "platform/posix/terminal_modes.h"

#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace glyphdesk::platform::posix {
namespace {

TEST(ModeStack, UndoesTheModesLastFirstAndOnlyOnce) {
  ModeStack modes;
  std::vector<int> undone;
  for (int i = 1; i <= 3; ++i) {
    ModeStack::Undo undo;
    undo.undo = [&undone, i] { undone.push_back(i); };
    modes.Push(std::move(undo));
  }
  modes.RestoreAll();
  modes.RestoreAll();
  EXPECT_EQ(undone, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(modes.size(), 0);
}

TEST(ModeStack, UndoesAModeBeyondItsCapacityAtOnce) {
  ModeStack modes;
  int undone = 0;
  for (int i = 0; i <= ModeStack::kCapacity; ++i) {
    ModeStack::Undo undo;
    undo.undo = [&undone] { ++undone; };
    modes.Push(std::move(undo));
  }
  EXPECT_EQ(undone, 1);
  modes.RestoreAll();
  EXPECT_EQ(undone, ModeStack::kCapacity + 1);
}

TEST(ModeStack, FromASignalWritesTheBytesLastFirstAndPutsTheTerminalModesBack) {
  int controller = -1;
  int terminal = -1;
  ASSERT_EQ(openpty(&controller, &terminal, nullptr, nullptr, nullptr), 0);
  struct termios original {};
  ASSERT_EQ(tcgetattr(terminal, &original), 0);
  struct termios raw = original;
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO);
  ASSERT_EQ(tcsetattr(terminal, TCSANOW, &raw), 0);

  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  ModeStack modes;
  ModeStack::Undo input;
  input.termios_fd = terminal;
  input.termios = original;
  modes.Push(std::move(input));
  for (std::string_view bytes : {"first;", "second;"}) {
    ModeStack::Undo output;
    output.fd = pipe_fds[1];
    output.signal_bytes = bytes;
    modes.Push(std::move(output));
  }
  modes.RestoreFromSignal();

  char buffer[64] = {};
  const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer - 1);
  EXPECT_EQ(std::string(buffer, got > 0 ? got : 0), "second;first;");
  struct termios now {};
  ASSERT_EQ(tcgetattr(terminal, &now), 0);
  EXPECT_EQ(now.c_lflag & (ICANON | ECHO), original.c_lflag & (ICANON | ECHO));
  EXPECT_EQ(modes.size(), 0);
  for (int fd : {controller, terminal, pipe_fds[0], pipe_fds[1]}) close(fd);
}

TEST(RestoringSignalHandlers, RestoreTheTerminalThenLetTheSignalEndTheProcess) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT}) {
    int pipe_fds[2];
    ASSERT_EQ(pipe(pipe_fds), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGABRT}) signal(s, SIG_DFL);
      InstallRestoringSignalHandlers();
      ModeStack::Undo undo;
      undo.fd = pipe_fds[1];
      undo.signal_bytes = "restored";
      TerminalModes().Push(std::move(undo));
      raise(signal_number);
      _exit(0);  // not reached: the signal ends the process
    }
    close(pipe_fds[1]);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    char buffer[16] = {};
    const ssize_t got = read(pipe_fds[0], buffer, sizeof buffer - 1);
    close(pipe_fds[0]);
    EXPECT_EQ(std::string(buffer, got > 0 ? got : 0), "restored") << strsignal(signal_number);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << strsignal(signal_number) << ", status " << status;
  }
}

}  // namespace
}  // namespace glyphdesk::platform::posix
