// explorer: shows a web address or a folder with the desktop's opener; with
// nothing named, the current directory.
#include "standin/commands.h"

namespace glyphdesk::standin {

namespace {

int RunExplorer(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  if (operands.empty()) {
    OpenWithDesktop(context, context.drives.Cwd(context.drives.current()).Host());
    return 0;
  }
  const std::string& target = operands[0].text;
  if (IsWebAddress(target)) {
    OpenWithDesktop(context, target);
    return 0;
  }
  const Resolved place = context.drives.Resolve(target);
  if (place.error == Resolved::Error::kNone && place.exists) OpenWithDesktop(context, place.host);
  return 0;
}

}  // namespace

const Command kExplorerCommand = {"explorer", nullptr, RunExplorer};

}  // namespace glyphdesk::standin
