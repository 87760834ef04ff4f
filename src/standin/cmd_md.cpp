// md, mkdir: makes each folder named, with the folders missing on the way.
#include <sys/stat.h>

#include <cerrno>

#include "host/host_path.h"
#include "standin/commands.h"
#include "standin/messages.h"

namespace glyphdesk::standin {

namespace {

int RunMd(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  if (operands.empty()) {
    context.err->Line(messages::SyntaxError());
    return 1;
  }
  int status = 0;
  for (const Word& operand : operands) {
    int error = 0;
    const Resolved target = context.drives.Resolve(operand.text, true, &error);
    if (target.error != Resolved::Error::kNone) {
      if (error) {
        context.err->Line(messages::ForErrno(error, false));
      } else {
        ReportResolveError(context, target, false);
      }
      status = 1;
      continue;
    }
    if (target.exists) {
      context.err->Line(messages::AlreadyExists(operand.text));
      status = 1;
      continue;
    }
    if (!target.creatable) {
      context.err->Line(messages::BadName());
      status = 1;
      continue;
    }
    host::NoteEntryChanging(target.host);
    if (mkdir(target.host.c_str(), 0777) == 0) {
      host::NoteEntryAdded(target.host);
    } else {
      context.err->Line(errno == EEXIST ? messages::AlreadyExists(operand.text)
                                        : messages::ForErrno(errno, false));
      status = 1;
    }
  }
  return status;
}

}  // namespace

const Command kMdCommand = {"md", "mkdir", RunMd};

}  // namespace glyphdesk::standin
