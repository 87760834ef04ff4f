// copy: a file to a folder or to a file, or the files of a folder (not the
// hidden ones, not its folders) to a folder. The copies keep the
// modification time; an existing file is replaced without a question.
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
  const bool from_folder = source.is_folder;
  std::vector<SourceFile> files;
  if (from_folder) {
    const Location folder = source.AsLocation();
    const std::string prefix = folder.Windows() + (folder.levels.empty() ? "" : "\\");
    for (const FolderEntry& entry : ReadFolder(folder.Host())) {
      if (entry.shown.is_folder) continue;
      files.push_back(
          {JoinHost(folder.Host(), entry.host_name), entry.host_name, prefix + entry.shown.name});
    }
    if (files.empty()) {
      context.err->Line(messages::FileNotFound());
      context.out->Line(messages::Copied(0));
      return 1;
    }
  } else {
    files.push_back({source.host, BaseName(source.host), source.Windows()});
  }

  const std::string destination_text = operands.size() == 2 ? operands[1].text : ".";
  const Resolved destination = context.drives.Resolve(destination_text);
  if (destination.error != Resolved::Error::kNone) {
    ReportResolveError(context, destination, false);
    context.out->Line(messages::Copied(0));
    return 1;
  }
  // "C:\Fonts\" names a folder; when there is none, no file of that name is
  // made in its place.
  if (EndsWithSeparator(destination_text) && !(destination.exists && destination.is_folder)) {
    context.err->Line(messages::PathNotFound());
    context.out->Line(messages::Copied(0));
    return 1;
  }

  int copied = 0;
  if (destination.exists && destination.is_folder) {
    const std::string folder = destination.host;
    for (const SourceFile& file : files) {
      if (from_folder) context.out->Line(file.windows);
      // A file of the same name in another case is replaced under its own name.
      const std::string existing = host::FindEntryIgnoringCase(folder, file.host_name);
      const std::string target = JoinHost(folder, existing.empty() ? file.host_name : existing);
      if (SameFile(file.host, target)) {
        context.out->Line(messages::CopyOntoItself());
        continue;
      }
      if (IsHostFolder(target)) {
        context.err->Line(messages::AccessDenied());
        continue;
      }
      if (const int error = CopyFileKeepingTime(file.host, target)) {
        context.err->Line(messages::ForErrno(error, true));
        continue;
      }
      ++copied;
      NoteChange(context, folder);
    }
    context.out->Line(messages::Copied(copied));
    return copied == static_cast<int>(files.size()) ? 0 : 1;
  }

  if (!destination.exists && !destination.creatable) {
    context.err->Line(messages::BadName());
    context.out->Line(messages::Copied(0));
    return 1;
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
  if (error) {
    context.err->Line(messages::ForErrno(error, true));
  } else {
    NoteChange(context, destination.folder.Host());
  }
  context.out->Line(messages::Copied(error ? 0 : 1));
  return error ? 1 : 0;
}

}  // namespace

const Command kCopyCommand = {"copy", nullptr, RunCopy};

}  // namespace glyphdesk::standin
