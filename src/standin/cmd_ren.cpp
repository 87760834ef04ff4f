// ren, rename: gives a file or a folder a new name in its own folder. The
// new name must not be taken, in any letter case: nothing is ever replaced,
// not even by a file that arrives in the instant of the rename.
#include <cerrno>

#include "host/host_path.h"
#include "standin/commands.h"
#include "standin/host_files.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

/// A name of another entry than `source_name` in `folder` equals `name` but
/// for letter case.
bool NameTaken(const std::string& folder, const std::string& name, const std::string& source_name) {
  for (const std::string& entry : host::FindEntriesIgnoringCase(folder, name)) {
    if (entry != source_name) return true;
  }
  return false;
}

int RunRen(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  // The new name is a bare name: "ren C:\a\x.ttf C:\b\y.ttf" is not a move.
  if (operands.size() != 2 || LastSeparator(operands[1].text) != std::string::npos ||
      operands[1].text.find(':') != std::string::npos) {
    context.err->Line(messages::SyntaxError());
    return 1;
  }
  const Resolved source = context.drives.Resolve(operands[0].text);
  if (source.error != Resolved::Error::kNone) {
    ReportResolveError(context, source, true);
    return 1;
  }
  if (!source.exists || source.leaf.empty()) {
    context.err->Line(messages::NameTakenOrMissing());
    return 1;
  }
  // Windows drops the new name's trailing dots and spaces.
  const std::string windows_name = WindowsName(operands[1].text);
  const std::string new_name = HostName(windows_name);
  if (new_name.empty()) {
    context.err->Line(messages::BadName());
    return 1;
  }
  if (!FitsWindowsPath(source.folder, windows_name)) {
    context.err->Line(messages::NameTooLong());
    return 1;
  }
  const std::string folder = source.folder.Host();
  const std::string source_name = BaseName(source.host);
  if (NameTaken(folder, new_name, source_name)) {
    context.err->Line(messages::NameTakenOrMissing());
    return 1;
  }
  if (new_name == source_name) return 0;
  const int error = RenameNoReplace(source.host, JoinHost(folder, new_name));
  if (error) {
    context.err->Line(error == EEXIST ? messages::NameTakenOrMissing()
                                      : messages::ForErrno(error, true));
    return 1;
  }
  return 0;
}

}  // namespace

const Command kRenCommand = {"ren", "rename", RunRen};

}  // namespace glyphdesk::standin
