// move, move /y: moves a file or a folder into a folder or onto a new name.
// Without a destination the current directory receives it. An existing file
// is replaced without a question, as in a batch file; a name that differs
// only in letter case renames the entry itself.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/case_fold.h"
#include "host/host_path.h"
#include "standin/commands.h"
#include "standin/host_files.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

bool HostExists(const std::string& host) {
  struct stat info;
  return lstat(host.c_str(), &info) == 0;
}

/// The host path with its folder made real, letter case folded: one spelling
/// for one directory entry.
std::string EntryKey(const std::string& host) {
  const size_t slash = host.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : host.substr(0, slash ? slash : 1);
  char real[PATH_MAX];
  std::string key = realpath(folder.c_str(), real) ? real : folder;
  key += '/';
  key += host.substr(slash + 1);
  return host::FoldedName(key);
}

/// `a` and `b` are one file (links not followed) and `*one_entry` tells
/// whether they are one directory entry, spelled perhaps in another case,
/// rather than two names (hard links) of the file.
bool SameInode(const std::string& a, const std::string& b, bool* one_entry) {
  struct stat x, y;
  if (lstat(a.c_str(), &x) != 0 || lstat(b.c_str(), &y) != 0) return false;
  if (x.st_dev != y.st_dev || x.st_ino != y.st_ino) return false;
  *one_entry = x.st_nlink < 2 || EntryKey(a) == EntryKey(b);
  return true;
}

/// `a` and `b` are one directory entry.
bool SameEntry(const std::string& a, const std::string& b) {
  bool one_entry = false;
  return SameInode(a, b, &one_entry) && one_entry;
}

/// `a` and `b` are two names (hard links) of one file.
bool TwoNamesOfOneFile(const std::string& a, const std::string& b) {
  bool one_entry = true;
  return SameInode(a, b, &one_entry) && !one_entry;
}

/// `link` is a symbolic link to the file `entry`, which is another entry.
bool IsLinkTo(const std::string& link, const std::string& entry) {
  struct stat info;
  return lstat(link.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && !SameEntry(link, entry) &&
         SameFile(link, entry);
}

/// The entry to move, or false after the message.
bool FindSource(Context& context, const std::string& text, Resolved* source) {
  *source = context.drives.Resolve(text);
  if (source->error == Resolved::Error::kNoDrive || source->error == Resolved::Error::kTooLong) {
    ReportResolveError(context, *source, true);
    return false;
  }
  if (source->error != Resolved::Error::kNone || !source->exists) {
    context.err->Line(messages::FileNotFound());
    return false;
  }
  if (source->leaf.empty()) {  // a root, "." or ".."
    context.err->Line(messages::AccessDenied());
    return false;
  }
  return true;
}

/// Where a move goes: the host path the source takes, and an entry whose
/// name differs from it only in case, which the move replaces.
struct MoveTarget {
  std::string path;
  std::string replaced;
};

/// The target of moving `source` to what `destination_text` names, or false
/// after the message.
bool FindTarget(Context& context, const Resolved& source, const std::string& destination_text,
                MoveTarget* target) {
  const Resolved destination = context.drives.Resolve(destination_text);
  if (destination.error != Resolved::Error::kNone) {
    ReportResolveError(context, destination, false);
    return false;
  }
  // "C:\Fonts\" names a folder; when there is none, nothing takes its name.
  if (EndsWithSeparator(destination_text) && !(destination.exists && destination.is_folder)) {
    context.err->Line(messages::PathNotFound());
    return false;
  }
  if (destination.exists && destination.is_folder && !SameFile(source.host, destination.host)) {
    const std::string& folder = destination.host;
    const std::string source_name = BaseName(source.host);
    target->path = JoinHost(folder, source_name);
    if (!FitsWindowsPath(destination.AsLocation(), DisplayName(source_name))) {
      context.err->Line(messages::NameTooLong());
      return false;
    }
    const std::string existing = host::FindEntryIgnoringCase(folder, source_name);
    if (!existing.empty() && existing != source_name) target->replaced = JoinHost(folder, existing);
  } else if (destination.exists) {
    const std::string written = HostName(destination.written);
    if (written.empty()) {
      context.err->Line(messages::BadName());
      return false;
    }
    target->path = JoinHost(destination.folder.Host(), written);
    if (destination.host != target->path) target->replaced = destination.host;
  } else {
    if (!destination.creatable) {
      context.err->Line(messages::BadName());
      return false;
    }
    target->path = destination.host;
  }
  if (!target->replaced.empty() && SameEntry(target->replaced, source.host)) {
    target->replaced.clear();
  }
  return true;
}

/// A move that would lose data or change nothing while it reported success
/// is refused: false after the message.
bool MayMove(Context& context, const Resolved& source, const MoveTarget& target) {
  const std::string& occupied = target.replaced.empty() ? target.path : target.replaced;
  // Renaming one name of a file onto another changes nothing on a POSIX file
  // system: the file would keep both names while the move reported success.
  // A link put in the place of the file it points at would leave a link to
  // itself, and the file's data would be gone. A folder neither replaces an
  // entry nor is replaced.
  // A read-only file is never replaced.
  const bool refused = TwoNamesOfOneFile(source.host, occupied) ||
                       IsLinkTo(source.host, occupied) ||
                       (!SameEntry(occupied, source.host) && IsReadOnly(occupied)) ||
                       (!SameFile(occupied, source.host) && HostExists(occupied) &&
                        (source.is_folder || IsHostFolder(occupied)));
  if (refused) context.err->Line(messages::AccessDenied());
  return !refused;
}

int RunMove(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  if (operands.empty() || operands.size() > 2) {
    context.err->Line(messages::SyntaxError());
    return 1;
  }
  Resolved source;
  if (!FindSource(context, operands[0].text, &source)) return 1;
  MoveTarget target;
  if (!FindTarget(context, source, operands.size() == 2 ? operands[1].text : ".", &target) ||
      !MayMove(context, source, target)) {
    return 1;
  }
  if (const int error = MoveEntry(source.host, target.path)) {
    context.err->Line(messages::ForErrno(error, true));
    return 1;
  }
  // Where the host's folder itself ignores letter case, the old name is the
  // moved file now, which must stay.
  const std::string& replaced = target.replaced;
  if (!replaced.empty() && !SameFile(replaced, target.path)) {
    host::NoteEntryChanging(replaced);
    if (unlink(replaced.c_str()) != 0) {
      context.err->Line(messages::ForErrno(errno, true));
      return 1;
    }
    host::NoteEntryRemoved(replaced);
  }
  context.out->Line(source.is_folder ? messages::MovedFolders(1) : messages::MovedFiles(1));
  return 0;
}

}  // namespace

const Command kMoveCommand = {"move", nullptr, RunMove};

}  // namespace glyphdesk::standin
