#include "standin/entry.h"

#include <limits.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include "host/gbk.h"
#include "host/host_path.h"
#include "standin/interpreter.h"
#include "standin/messages.h"
#include "standin/setup.h"

extern char** environ;

namespace glyphdesk::standin {

namespace {

/// A batch with Chinese text in it needs the host's GBK conversion: without
/// one each name would be refused with no reason the user could see. False
/// after the reason on standard error.
bool CanRead(const std::string& batch) {
  const bool all_ascii = std::all_of(batch.begin(), batch.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  if (all_ascii) return true;
  const std::string problem = host::ConversionProblem();
  if (problem.empty()) return true;
  std::fprintf(stderr, "glyphdesk-cmd: GBK text cannot be read here: %s\n", problem.c_str());
  return false;
}

/// %0, the batch file as the session names it, and %1 to %9 from `argv`.
void SetArguments(int argc, const char* const* argv, Context* context) {
  char real[PATH_MAX];
  const std::string batch_path = realpath(argv[1], real) ? real : argv[1];
  const size_t slash = batch_path.rfind('/');
  std::string shown =
      context->drives.FromHost(batch_path.substr(0, slash == 0 ? 1 : slash)).Windows();
  if (shown.back() != '\\') shown += '\\';
  shown += host::Utf8ToGbk(batch_path.substr(slash + 1));
  context->arguments.push_back("\"" + shown + "\"");
  for (int i = 2; i < argc && context->arguments.size() < 10; ++i) {
    context->arguments.push_back(host::Utf8ToGbk(argv[i]));
  }
}

}  // namespace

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
  if (!CanRead(batch)) return 1;
  // GLYPHDESK_BATCH_LOG names a file that every batch file run is appended
  // to, whole, so that the lines a session wrote can be looked at later.
  if (const char* log = std::getenv("GLYPHDESK_BATCH_LOG"); log && *log) {
    std::ofstream(log, std::ios::binary | std::ios::app)
        << batch << "\r\n::glyphdesk-batch-end\r\n";
  }

  std::string problem;
  std::optional<Context> made =
      CreateContext(ReadHostSettings(), Environment::FromHost(environ), &problem);
  if (!made) {
    std::fprintf(stderr, "glyphdesk-cmd: %s\n", problem.c_str());
    return 1;
  }
  Context& context = *made;
  // From here on every change to a folder goes through calls that tell the
  // index, so each folder is read at most once for names in another case;
  // the index of a big folder is kept for the next run, in a hidden folder
  // of drive C that no listing shows.
  host::KeepFolderIndexes(true, context.drives.drive_c() + "/.glyphdesk-cmd-indexes");
  SetArguments(argc, argv, &context);
  context.out = &terminal;
  context.err = &terminal;
  RunBatch(context, batch, terminal);
  host::SaveFolderIndexes();
  return 0;
}

}  // namespace glyphdesk::standin
