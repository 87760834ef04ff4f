// start: opens a file, or a web address, with the desktop's opener and does
// not wait for it. A first quoted word followed by more words is the window
// title, which a desktop has no use for.
#include "standin/commands.h"
#include "standin/messages.h"

namespace glyphdesk::standin {

namespace {

void RunStart(Context& context, const Invocation& invocation) {
  std::vector<Word> operands = invocation.Operands();
  if (operands.size() >= 2 && operands[0].quoted) operands.erase(operands.begin());
  if (operands.empty()) return;
  const std::string& target = operands[0].text;
  if (IsWebAddress(target)) {
    OpenWithDesktop(context, target);
    return;
  }
  const Resolved file = context.drives.Resolve(target);
  if (file.error != Resolved::Error::kNone || !file.exists) {
    context.err->Line(messages::CannotFindFile(target));
    return;
  }
  OpenWithDesktop(context, file.host);
}

}  // namespace

const Command kStartCommand = {"start", nullptr, RunStart};

}  // namespace glyphdesk::standin
