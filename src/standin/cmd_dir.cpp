// dir: lists a folder (or one file) in the layout of a Simplified-Chinese
// command prompt, sorted by "/o:" or, without it, by name.
#include <sys/statvfs.h>

#include "standin/commands.h"
#include "standin/folder_entries.h"
#include "standin/listing.h"
#include "standin/messages.h"

namespace glyphdesk::standin {

namespace {

uint64_t FreeBytes(const std::string& host) {
  struct statvfs info;
  if (statvfs(host.c_str(), &info) != 0) return 0;
  return static_cast<uint64_t>(info.f_bavail) * info.f_frsize;
}

void PrintLines(Output& out, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) out.Line(line);
}

int RunDir(Context& context, const Invocation& invocation) {
  std::vector<SortKey> order = {{'N', false}};
  for (const std::string& option : invocation.Switches()) {
    if (option[0] != 'O' || !ParseSortOrder(std::string_view(option).substr(1), &order)) {
      context.err->Line(messages::InvalidSwitch("/" + option));
      return 1;
    }
  }
  const std::vector<Word> operands = invocation.Operands();
  const Resolved target = context.drives.Resolve(operands.empty() ? "." : operands[0].text);
  if (target.error == Resolved::Error::kNoDrive) {
    context.err->Line(messages::DriveNotFound());
    return 1;
  }
  const char drive =
      target.error == Resolved::Error::kNone
          ? target.folder.drive
          : (operands.empty() || operands[0].text.size() < 2 || operands[0].text[1] != ':'
                 ? context.drives.current()
                 : static_cast<char>(operands[0].text[0] & ~0x20));
  const Location root = context.drives.Root(drive);
  ListingHeading heading{drive, VolumeSerial(drive, root.root_host), ""};
  if (target.error != Resolved::Error::kNone) {
    const std::vector<std::string> lines = HeadingLines(heading);
    context.out->Line(lines[0]);
    context.out->Line(lines[1]);
    context.out->Line("");
    ReportResolveError(context, target, false);
    return 1;
  }

  ListingEntries entries;
  std::string free_place;
  ListingEntry entry;
  if (target.is_folder) {
    const Location folder = target.AsLocation();
    heading.folder = folder.Windows();
    free_place = folder.Host();
    if (!folder.levels.empty()) {
      if (StatEntry(folder.Host(), ".", &entry)) entries.Add(entry);
      const std::string& parent = folder.levels.size() >= 2
                                      ? folder.levels[folder.levels.size() - 2].host
                                      : folder.root_host;
      if (StatEntry(parent, "..", &entry)) entries.Add(entry);
    }
    AddFolderToListing(folder.Host(), &entries);
  } else {
    heading.folder = target.folder.Windows();
    free_place = target.folder.Host();
    if (target.exists && StatEntry(target.host, target.leaf, &entry)) entries.Add(entry);
  }

  PrintLines(*context.out, HeadingLines(heading));
  if (entries.empty()) {
    context.err->Line(messages::NoFileFound());
    return 1;
  }
  entries.Sort(order);
  std::string line;
  for (size_t i = 0; i < entries.size(); ++i) {
    line.clear();
    AppendEntryLine(entries[i], &line);
    context.out->Line(line);
  }
  PrintLines(*context.out, SummaryLines(entries, FreeBytes(free_place)));
  return 0;
}

}  // namespace

const Command kDirCommand = {"dir", nullptr, RunDir};

}  // namespace glyphdesk::standin
