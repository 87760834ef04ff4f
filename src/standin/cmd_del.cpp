// del, erase: deletes each file named; a missing one is reported by its full
// path and the others are still deleted. A folder loses its files (not its
// hidden files, not its folders) after a question. A symbolic link is
// deleted as a link, even one to a folder: nothing behind it is touched. A
// read-only file stays ("拒绝访问。").
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/host_path.h"
#include "standin/commands.h"
#include "standin/folder_entries.h"
#include "standin/host_files.h"
#include "standin/messages.h"

namespace glyphdesk::standin {

namespace {

/// 0, or 1 after the message. A read-only file is refused, as Windows
/// refuses it without /f.
int DeleteFile(Context& context, const std::string& host) {
  if (IsReadOnly(host)) {
    context.err->Line(messages::AccessDenied());
    return 1;
  }
  host::NoteEntryChanging(host);
  if (unlink(host.c_str()) == 0) {
    host::NoteEntryRemoved(host);
    return 0;
  }
  context.err->Line(messages::ForErrno(errno, true));
  return 1;
}

bool IsLink(const std::string& host) {
  struct stat info;
  return lstat(host.c_str(), &info) == 0 && S_ISLNK(info.st_mode);
}

int RunDel(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  if (operands.empty()) {
    context.err->Line(messages::SyntaxError());
    return 1;
  }
  const bool quiet = invocation.HasSwitch("Q");
  int status = 0;
  for (const Word& operand : operands) {
    const Resolved target = context.drives.Resolve(operand.text);
    if (target.error != Resolved::Error::kNone) {
      ReportResolveError(context, target, true);
      status = 1;
      continue;
    }
    if (!target.exists) {
      context.err->Line(messages::CannotFind(target.Windows()));
      status = 1;
      continue;
    }
    if (!target.is_folder || IsLink(target.host)) {
      status |= DeleteFile(context, target.host);
      continue;
    }
    const Location folder = target.AsLocation();
    const std::string all = folder.Windows() + (folder.levels.empty() ? "*" : "\\*");
    if (!quiet && !context.confirm(messages::Confirm(all))) continue;
    for (const FolderEntry& entry : ReadFolder(folder.Host())) {
      if (!entry.shown.is_folder) {
        status |= DeleteFile(context, JoinHost(folder.Host(), entry.host_name));
      }
    }
  }
  return status;
}

}  // namespace

const Command kDelCommand = {"del", "erase", RunDel};

}  // namespace glyphdesk::standin
