// move, move /y: moves a file or a folder into a folder or onto a new name.
// Without a destination the current directory receives it. An existing file
// is replaced without a question, as in a batch file; a name that differs
// only in letter case renames the entry itself.
#include <sys/stat.h>
#include <unistd.h>

#include "host/host_path.h"
#include "standin/commands.h"
#include "standin/host_files.h"
#include "standin/messages.h"

namespace glyphdesk::standin {

namespace {

bool IsHostFolder(const std::string& host) {
  struct stat info;
  return stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

bool HostExists(const std::string& host) {
  struct stat info;
  return lstat(host.c_str(), &info) == 0;
}

/// `a` and `b` are one directory entry (links not followed).
bool SameEntry(const std::string& a, const std::string& b) {
  struct stat x, y;
  return lstat(a.c_str(), &x) == 0 && lstat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

/// `link` is a symbolic link to the file `entry`, which is another entry.
bool IsLinkTo(const std::string& link, const std::string& entry) {
  struct stat info;
  return lstat(link.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && !SameEntry(link, entry) &&
         SameFile(link, entry);
}

std::string BaseName(const std::string& host) {
  return host.substr(host.rfind('/') + 1);
}

void RunMove(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  if (operands.empty() || operands.size() > 2) {
    context.err->Line(messages::SyntaxError());
    return;
  }
  const Resolved source = context.drives.Resolve(operands[0].text);
  if (source.error == Resolved::Error::kNoDrive) {
    context.err->Line(messages::DriveNotFound());
    return;
  }
  if (source.error != Resolved::Error::kNone || !source.exists) {
    context.err->Line(messages::FileNotFound());
    return;
  }
  if (source.leaf.empty()) {  // a root, "." or ".."
    context.err->Line(messages::AccessDenied());
    return;
  }
  const Resolved destination =
      context.drives.Resolve(operands.size() == 2 ? operands[1].text : ".");
  if (destination.error != Resolved::Error::kNone) {
    ReportResolveError(context, destination, false);
    return;
  }

  const std::string source_name = BaseName(source.host);
  std::string target;
  // An entry whose name differs from the target's only in case, replaced by
  // the move.
  std::string replaced;
  if (destination.exists && destination.is_folder && !SameFile(source.host, destination.host)) {
    const std::string& folder = destination.host;
    target = JoinHost(folder, source_name);
    const std::string existing = host::FindEntryIgnoringCase(folder, source_name);
    if (!existing.empty() && existing != source_name) replaced = JoinHost(folder, existing);
  } else if (destination.exists) {
    const std::string written = HostName(destination.written);
    if (written.empty()) {
      context.err->Line(messages::BadName());
      return;
    }
    target = JoinHost(destination.folder.Host(), written);
    if (destination.host != target) replaced = destination.host;
  } else {
    if (!destination.creatable) {
      context.err->Line(messages::BadName());
      return;
    }
    target = destination.host;
  }

  if (!replaced.empty() && SameEntry(replaced, source.host)) replaced.clear();
  const bool source_is_folder = source.is_folder;
  const std::string& occupied = replaced.empty() ? target : replaced;
  // A link put in the place of the file it points at would leave a link to
  // itself, and the file's data would be gone.
  if (IsLinkTo(source.host, occupied)) {
    context.err->Line(messages::AccessDenied());
    return;
  }
  if (!SameFile(occupied, source.host) && HostExists(occupied) &&
      (source_is_folder || IsHostFolder(occupied))) {
    context.err->Line(messages::AccessDenied());
    return;
  }
  if (const int error = MoveEntry(source.host, target)) {
    context.err->Line(messages::ForErrno(error, true));
    return;
  }
  if (!replaced.empty()) unlink(replaced.c_str());
  context.out->Line(source_is_folder ? messages::MovedFolders(1) : messages::MovedFiles(1));
}

}  // namespace

const Command kMoveCommand = {"move", nullptr, RunMove};

}  // namespace glyphdesk::standin
