// copy: a file to a folder or to a file, or the files of a folder (not the
// hidden ones, not its folders) to a folder. The copies keep the
// modification time and the read-only attribute; an existing file is
// replaced without a question, unless it is read-only.
#include <sys/stat.h>

#include "host/host_path.h"
#include "standin/commands.h"
#include "standin/folder_entries.h"
#include "standin/host_files.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

struct SourceFile {
  std::string host;
  std::string host_name;
  std::string windows;  // shown when a folder's files are copied
};

/// Ends a copy that copied nothing, after `message` on the error output.
int CopiedNothing(Context& context, const std::string& message) {
  context.err->Line(message);
  context.out->Line(messages::Copied(0));
  return 1;
}

/// The files that `source` names: the file itself, or the files of the
/// folder (not its folders). Empty when a folder holds none.
std::vector<SourceFile> FilesOf(const Resolved& source) {
  std::vector<SourceFile> files;
  if (!source.is_folder) {
    files.push_back({source.host, BaseName(source.host), source.Windows()});
    return files;
  }
  const Location folder = source.AsLocation();
  const std::string prefix = folder.Windows() + (folder.levels.empty() ? "" : "\\");
  for (const FolderEntry& entry : ReadFolder(folder.Host())) {
    if (entry.shown.is_folder) continue;
    files.push_back(
        {JoinHost(folder.Host(), entry.host_name), entry.host_name, prefix + entry.shown.name});
  }
  return files;
}

/// Copies one file into `folder`; false after the message when it is not
/// copied.
bool CopyIntoFolder(Context& context, const SourceFile& file, const Location& into) {
  const std::string& folder = into.Host();
  if (!FitsWindowsPath(into, DisplayName(file.host_name))) {
    context.err->Line(messages::NameTooLong());
    return false;
  }
  // A file of the same name in another case is replaced under its own name.
  const std::string existing = host::FindEntryIgnoringCase(folder, file.host_name);
  const std::string target = JoinHost(folder, existing.empty() ? file.host_name : existing);
  if (SameFile(file.host, target)) {
    context.out->Line(messages::CopyOntoItself());
    return false;
  }
  if (IsHostFolder(target) || IsReadOnly(target)) {
    context.err->Line(messages::AccessDenied());
    return false;
  }
  if (const int error = CopyFileKeepingTime(file.host, target)) {
    context.err->Line(messages::ForErrno(error, true));
    return false;
  }
  return true;
}

/// Copies each file into the folder `folder`, going on past failures.
int CopyEachIntoFolder(Context& context, const std::vector<SourceFile>& files, bool from_folder,
                       const Location& folder) {
  int copied = 0;
  for (const SourceFile& file : files) {
    if (from_folder) context.out->Line(file.windows);
    if (CopyIntoFolder(context, file, folder)) ++copied;
  }
  context.out->Line(messages::Copied(copied));
  return copied == static_cast<int>(files.size()) ? 0 : 1;
}

/// Copies the file, or joins the files, onto the one file `destination`.
int CopyOntoFile(Context& context, const std::vector<SourceFile>& files,
                 const Resolved& destination) {
  if (!destination.exists && !destination.creatable) {
    return CopiedNothing(context, messages::BadName());
  }
  if (destination.exists && IsReadOnly(destination.host)) {
    return CopiedNothing(context, messages::AccessDenied());
  }
  for (const SourceFile& file : files) {
    if (SameFile(file.host, destination.host)) {
      context.out->Line(messages::CopyOntoItself());
      context.out->Line(messages::Copied(0));
      return 1;
    }
  }
  int error = 0;
  if (files.size() == 1) {
    error = CopyFileKeepingTime(files[0].host, destination.host);
  } else {
    // Several files onto one file: they are joined into it.
    std::vector<std::string> hosts;
    for (const SourceFile& file : files) {
      context.out->Line(file.windows);
      hosts.push_back(file.host);
    }
    error = ConcatenateFiles(hosts, destination.host);
  }
  if (error) return CopiedNothing(context, messages::ForErrno(error, true));
  context.out->Line(messages::Copied(1));
  return 0;
}

int RunCopy(Context& context, const Invocation& invocation) {
  const std::vector<Word> operands = invocation.Operands();
  if (operands.empty() || operands.size() > 2) {
    context.err->Line(messages::SyntaxError());
    return 1;
  }
  const Resolved source = context.drives.Resolve(operands[0].text);
  if (source.error != Resolved::Error::kNone || !source.exists) {
    ReportResolveError(context, source, true);
    context.out->Line(messages::Copied(0));
    return 1;
  }
  const std::vector<SourceFile> files = FilesOf(source);
  if (files.empty()) return CopiedNothing(context, messages::FileNotFound());

  const std::string destination_text = operands.size() == 2 ? operands[1].text : ".";
  const Resolved destination = context.drives.Resolve(destination_text);
  if (destination.error != Resolved::Error::kNone) {
    ReportResolveError(context, destination, false);
    context.out->Line(messages::Copied(0));
    return 1;
  }
  const bool into_folder = destination.exists && destination.is_folder;
  // "C:\Fonts\" names a folder; when there is none, no file of that name is
  // made in its place.
  if (EndsWithSeparator(destination_text) && !into_folder) {
    return CopiedNothing(context, messages::PathNotFound());
  }
  if (into_folder) {
    return CopyEachIntoFolder(context, files, source.is_folder, destination.AsLocation());
  }
  return CopyOntoFile(context, files, destination);
}

}  // namespace

const Command kCopyCommand = {"copy", nullptr, RunCopy};

}  // namespace glyphdesk::standin
