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

/// The drive a dir of `operands` lists, as far as the path could be read.
char DriveOf(const Context& context, const std::vector<Word>& operands, const Resolved& target) {
  if (target.error == Resolved::Error::kNone) return target.folder.drive;
  if (operands.empty() || operands[0].text.size() < 2 || operands[0].text[1] != ':') {
    return context.drives.current();
  }
  return static_cast<char>(operands[0].text[0] & ~0x20);
}

/// The entries a dir of `target` lists, with the folder its heading names
/// and the place whose free bytes its summary gives.
ListingEntries EntriesOf(const Resolved& target, ListingHeading* heading, std::string* free_place) {
  ListingEntries entries;
  ListingEntry entry;
  if (!target.is_folder) {
    heading->folder = target.folder.Windows();
    *free_place = target.folder.Host();
    if (target.exists && StatEntry(target.host, target.leaf, &entry)) entries.Add(entry);
    return entries;
  }
  const Location folder = target.AsLocation();
  heading->folder = folder.Windows();
  *free_place = folder.Host();
  if (!folder.levels.empty()) {
    if (StatEntry(folder.Host(), ".", &entry)) entries.Add(entry);
    const std::string& parent =
        folder.levels.size() >= 2 ? folder.levels[folder.levels.size() - 2].host : folder.root_host;
    if (StatEntry(parent, "..", &entry)) entries.Add(entry);
  }
  AddFolderToListing(folder.Host(), &entries);
  return entries;
}

/// The entry lines of a listing, in `order`, then its summary.
void PrintEntries(Output& out, ListingEntries& entries, const std::vector<SortKey>& order,
                  const std::string& free_place) {
  entries.Sort(order);
  std::string line;
  for (size_t i = 0; i < entries.size(); ++i) {
    line.clear();
    AppendEntryLine(entries[i], &line);
    out.Line(line);
  }
  PrintLines(out, SummaryLines(entries, FreeBytes(free_place)));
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
  const char drive = DriveOf(context, operands, target);
  ListingHeading heading{drive, VolumeSerial(drive, context.drives.Root(drive).root_host), ""};
  if (target.error != Resolved::Error::kNone) {
    // A folder on the way that is missing: the volume lines, then the error.
    const std::vector<std::string> lines = HeadingLines(heading);
    context.out->Line(lines[0]);
    context.out->Line(lines[1]);
    context.out->Line("");
    ReportResolveError(context, target, false);
    return 1;
  }
  std::string free_place;
  ListingEntries entries = EntriesOf(target, &heading, &free_place);
  PrintLines(*context.out, HeadingLines(heading));
  if (entries.empty()) {
    context.err->Line(messages::NoFileFound());
    return 1;
  }
  PrintEntries(*context.out, entries, order, free_place);
  return 0;
}

}  // namespace

const Command kDirCommand = {"dir", nullptr, RunDir};

}  // namespace glyphdesk::standin
