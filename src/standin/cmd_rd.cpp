// rd, rmdir: removes folders; with "/s" everything in them too, after a
// question unless "/q" is given. The directory the batch file runs in, and
// every folder above it, is in use and stays.
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "host/host_path.h"
#include "standin/commands.h"
#include "standin/host_files.h"
#include "standin/messages.h"

namespace glyphdesk::standin {

namespace {

std::string RealPath(const std::string& path) {
  char real[PATH_MAX];
  return realpath(path.c_str(), real) ? real : "";
}

/// `path` is `folder` or lies below it (both real paths).
bool IsAtOrBelow(const std::string& path, const std::string& folder) {
  if (path.empty() || folder.empty()) return false;
  if (folder == "/") return true;
  return path.compare(0, folder.size(), folder) == 0 &&
         (path.size() == folder.size() || path[folder.size()] == '/');
}

/// Removing `host` would take away a current directory: the current drive's,
/// or the one the interpreter was started in (the tool's own). A link is
/// removed as a link and takes nothing away.
bool HoldsACurrentDirectory(const Context& context, const std::string& host) {
  struct stat info;
  if (lstat(host.c_str(), &info) != 0 || S_ISLNK(info.st_mode)) return false;
  const std::string folder = RealPath(host);
  char started_in[PATH_MAX];
  return IsAtOrBelow(RealPath(context.drives.Cwd(context.drives.current()).Host()), folder) ||
         (getcwd(started_in, sizeof started_in) && IsAtOrBelow(RealPath(started_in), folder));
}

int RunRd(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  if (operands.empty()) {
    context.err->Line(messages::SyntaxError());
    return 1;
  }
  const bool tree = invocation.HasSwitch("S");
  const bool quiet = invocation.HasSwitch("Q");
  int status = 0;
  for (const Word& operand : operands) {
    const Resolved target = context.drives.Resolve(operand.text);
    if (target.error != Resolved::Error::kNone || !target.exists) {
      ReportResolveError(context, target, true);
      status = 1;
      continue;
    }
    if (!target.is_folder) {
      context.err->Line(messages::InvalidFolderName());
      status = 1;
      continue;
    }
    if (target.leaf.empty() && target.folder.levels.empty()) {
      context.err->Line(messages::AccessDenied());  // a drive's root stays
      status = 1;
      continue;
    }
    if (HoldsACurrentDirectory(context, target.host)) {
      context.err->Line(messages::FileInUse());
      status = 1;
      continue;
    }
    if (!tree) {
      host::NoteEntryChanging(target.host);
      if (rmdir(target.host.c_str()) == 0) {
        host::NoteEntryRemoved(target.host);
      } else {
        context.err->Line(messages::ForErrno(errno, true));
        status = 1;
      }
      continue;
    }
    if (!quiet && !context.confirm(messages::Confirm(operand.text))) continue;
    if (const int error = RemoveTree(target.host)) {
      context.err->Line(messages::ForErrno(error, true));
      status = 1;
    }
  }
  return status;
}

}  // namespace

const Command kRdCommand = {"rd", "rmdir", RunRd};

}  // namespace glyphdesk::standin
