// attrib: shows or changes the read-only attribute of a file ("+r", "-r"),
// which a file stands for by lacking its owner's write permission. The
// archive attribute is shown on every file and changes nothing here.
#include "standin/commands.h"
#include "standin/host_files.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

int RunAttrib(Context& context, const Invocation& invocation) {
  int read_only = -1;  // -1: shown only; 0 or 1: set so
  const Word* path = nullptr;
  const std::vector<Word> operands = invocation.Operands();
  for (const Word& word : operands) {
    const std::string& text = word.text;
    if (!word.quoted && text.size() == 2 && (text[0] == '+' || text[0] == '-')) {
      const char letter = static_cast<char>(text[1] & ~0x20);
      if (letter == 'R') {
        read_only = text[0] == '+' ? 1 : 0;
        continue;
      }
      if (letter == 'A') continue;
    }
    if (path) {
      context.err->Line(messages::SyntaxError());
      return 1;
    }
    path = &word;
  }
  if (!path) {
    context.err->Line(messages::SyntaxError());
    return 1;
  }
  const Resolved target = context.drives.Resolve(path->text);
  if (target.error == Resolved::Error::kTooLong) {
    ReportResolveError(context, target, true);
    return 1;
  }
  if (target.error != Resolved::Error::kNone || !target.exists || target.is_folder) {
    context.err->Line(messages::FileNotFoundNamed(
        target.error == Resolved::Error::kNone ? target.Windows() : std::string(path->text)));
    return 1;
  }
  if (read_only < 0) {
    // "A", the read-only column, then the path.
    context.out->Line(std::string(IsReadOnly(target.host) ? "A    R       " : "A            ") +
                      target.Windows());
    return 0;
  }
  if (const int error = SetReadOnly(target.host, read_only == 1)) {
    context.err->Line(messages::ForErrno(error, true));
    return 1;
  }
  return 0;
}

}  // namespace

const Command kAttribCommand = {"attrib", nullptr, RunAttrib};

}  // namespace glyphdesk::standin
