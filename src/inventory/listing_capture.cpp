#include "inventory/listing_capture.h"

#include "common/folders.h"
#include "common/short_text.h"
#include "services/command_runner.h"

namespace glyphdesk {

const char* ListingSwitch(SortOrder order) {
  switch (static_cast<int32_t>(order)) {
    case 0:
    case 1:
      return "";
    case 11:
      return "/o:n";
    case 12:
      return "/o:-n";
    case 21:
      return "/o:s";
    case 22:
      return "/o:-s";
    case 31:
      return "/o:e";
    case 32:
      return "/o:-e";
    case 41:
      return "/o:d";
    case 42:
      return "/o:-d";
    default:
      return nullptr;
  }
}

std::string ListingCommand(SortOrder order, Folder folder) {
  const char* const sort_switch = ListingSwitch(order);
  if (sort_switch == nullptr) return {};
  std::string command = "dir ";
  if (*sort_switch != '\0') command.append(sort_switch).append(" ");
  // The folder is named in quotes, so that a path with spaces stays one
  // operand; the listing lands in the current directory.
  command.append("\"").append(folder == Folder::kFonts ? kFontsFolder : kBackupFolder);
  command.append("\" >").append(kListingWorkFile);
  return command;
}

void CaptureListing(SortOrder order, Folder folder) {
  const std::string command = ListingCommand(order, folder);
  // A value that is no order takes no listing: the runner still runs its
  // batch file, which then only deletes itself.
  RunCommand(ShortText(command));
}

}  // namespace glyphdesk
