// cd, chdir: shows or changes the current directory of a drive. A path on
// another drive changes that drive's directory and leaves the current drive
// as it is, unless "/d" is given.
#include "standin/commands.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

std::string WithoutQuotes(std::string_view text) {
  std::string plain;
  for (const char c : text) {
    if (c != '"') plain += c;
  }
  return plain;
}

int RunCd(Context& context, const Invocation& invocation) {
  std::string_view rest = Trim(invocation.rest);
  bool switch_drive = false;
  if (rest.size() >= 2 && rest[0] == '/' && (rest[1] == 'd' || rest[1] == 'D') &&
      (rest.size() == 2 || rest[2] == ' ' || rest[2] == '\t')) {
    switch_drive = true;
    rest = Trim(rest.substr(2));
  }
  // cd takes the whole rest of the line as one path, spaces and all.
  const std::string path = std::string(Trim(WithoutQuotes(rest)));
  Drives& drives = context.drives;
  if (path.empty()) {
    context.out->Line(drives.Cwd(drives.current()).Windows());
    return 0;
  }
  if (path.size() == 2 && path[1] == ':') {
    const char drive = static_cast<char>(path[0] >= 'a' && path[0] <= 'z' ? path[0] - 32 : path[0]);
    if (!drives.HasDrive(drive)) {
      context.err->Line(messages::DriveNotFound());
      return 1;
    }
    if (switch_drive) {
      drives.SetCurrent(drive);
    } else {
      context.out->Line(drives.Cwd(drive).Windows());
    }
    return 0;
  }
  const Resolved target = drives.Resolve(path);
  if (target.error != Resolved::Error::kNone || !target.exists) {
    ReportResolveError(context, target, false);
    return 1;
  }
  if (!target.is_folder) {
    context.err->Line(messages::InvalidFolderName());
    return 1;
  }
  const Location location = target.AsLocation();
  drives.SetCwd(location);
  if (switch_drive) drives.SetCurrent(location.drive);
  return 0;
}

}  // namespace

const Command kCdCommand = {"cd", "chdir", RunCd};

}  // namespace glyphdesk::standin
