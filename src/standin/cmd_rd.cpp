// rd, rmdir: removes folders; with "/s" everything in them too, after a
// question unless "/q" is given.
#include <unistd.h>

#include <cerrno>

#include "standin/commands.h"
#include "standin/host_files.h"
#include "standin/messages.h"

namespace glyphdesk::standin {

namespace {

void RunRd(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  if (operands.empty()) {
    context.err->Line(messages::SyntaxError());
    return;
  }
  const bool tree = invocation.HasSwitch("S");
  const bool quiet = invocation.HasSwitch("Q");
  for (const Word& operand : operands) {
    const Resolved target = context.drives.Resolve(operand.text);
    if (target.error != Resolved::Error::kNone || !target.exists) {
      ReportResolveError(context, target, true);
      continue;
    }
    if (!target.is_folder) {
      context.err->Line(messages::InvalidFolderName());
      continue;
    }
    if (target.leaf.empty() && target.folder.levels.empty()) {
      context.err->Line(messages::AccessDenied());  // a drive's root stays
      continue;
    }
    if (!tree) {
      if (rmdir(target.host.c_str()) != 0) context.err->Line(messages::ForErrno(errno, true));
      continue;
    }
    if (!quiet && !context.confirm(messages::Confirm(operand.text))) continue;
    if (const int error = RemoveTree(target.host)) {
      context.err->Line(messages::ForErrno(error, true));
    }
  }
}

}  // namespace

const Command kRdCommand = {"rd", "rmdir", RunRd};

}  // namespace glyphdesk::standin
