// start: opens a file, or a web address, with the desktop's opener and does
// not wait for it. A first quoted word followed by more words is the window
// title, which a desktop has no use for.
#include "standin/commands.h"
#include "standin/messages.h"

namespace glyphdesk::standin {

namespace {

int RunStart(Context& context, const Invocation& invocation) {
  std::vector<Word> operands = invocation.Operands();
  if (operands.size() >= 2 && operands[0].quoted) operands.erase(operands.begin());
  if (operands.empty()) return 0;
  const std::string& target = operands[0].text;
  if (IsWebAddress(target)) {
    OpenWithDesktop(context, target);
    return 0;
  }
  const Resolved file = context.drives.Resolve(target);
  if (file.error != Resolved::Error::kNone || !file.exists) {
    context.err->Line(messages::CannotFindFile(target));
    return 1;
  }
  OpenWithDesktop(context, file.host);
  return 0;
}

}  // namespace

const Command kStartCommand = {"start", nullptr, RunStart};

}  // namespace glyphdesk::standin
