// glyphdesk-inprocess-cmd BATCHFILE: carries out a batch file the way the
// tool does on POSIX, in a forked child that runs the interpreter's code the
// tool carries, and ends as that child ended (its exit code, or the signal
// that killed it). The stand-in's end-to-end suite runs through it as well
// as through glyphdesk-cmd, so both give the same effects.
#include <signal.h>
#include <sys/wait.h>

#include <cstdio>

#include "platform/posix/interpreter_child.h"
#include "standin/entry.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: glyphdesk-inprocess-cmd BATCHFILE\n", stderr);
    return 2;
  }
  const int status = glyphdesk::platform::posix::RunInterpreterInChild(
      &glyphdesk::standin::InterpreterMain, argv[1]);
  if (status == -1) return 126;
  if (WIFSIGNALED(status)) {
    signal(WTERMSIG(status), SIG_DFL);
    raise(WTERMSIG(status));
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 126;
}
