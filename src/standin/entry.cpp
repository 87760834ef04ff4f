#include "standin/entry.h"

#include <limits.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "host/gbk.h"
#include "standin/interpreter.h"
#include "standin/messages.h"
#include "standin/setup.h"

extern char** environ;

namespace glyphdesk::standin {

int InterpreterMain(int argc, const char* const* argv) {
  if (argc < 2) {
    std::fputs("usage: glyphdesk-cmd BATCHFILE [ARGUMENTS]\n", stderr);
    return 2;
  }
  TerminalOutput terminal(STDOUT_FILENO);
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    terminal.Line(messages::FileNotFound());
    return 1;
  }
  const std::string batch((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  in.close();

  std::string problem;
  std::optional<Context> made =
      CreateContext(ReadHostSettings(), Environment::FromHost(environ), &problem);
  if (!made) {
    std::fprintf(stderr, "glyphdesk-cmd: %s\n", problem.c_str());
    return 1;
  }
  Context& context = *made;
  char real[PATH_MAX];
  const std::string batch_path = realpath(argv[1], real) ? real : argv[1];
  const size_t slash = batch_path.rfind('/');
  std::string shown =
      context.drives.FromHost(batch_path.substr(0, slash == 0 ? 1 : slash)).Windows();
  if (shown.back() != '\\') shown += '\\';
  shown += host::Utf8ToGbk(batch_path.substr(slash + 1));
  context.arguments.push_back("\"" + shown + "\"");
  for (int i = 2; i < argc && context.arguments.size() < 10; ++i) {
    context.arguments.push_back(host::Utf8ToGbk(argv[i]));
  }
  context.out = &terminal;
  context.err = &terminal;
  RunBatch(context, batch, terminal);
  return 0;
}

}  // namespace glyphdesk::standin
