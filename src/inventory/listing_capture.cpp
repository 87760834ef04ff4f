#include "inventory/listing_capture.h"

#include <string>
#include <string_view>

#include "batch/lines.h"
#include "common/folders.h"
#include "common/short_text.h"
#include "services/command_runner.h"

namespace glyphdesk {

namespace {

/// The dir switch of an order, such as "/o:-s" ("" for unsorted).
std::string_view ListingSwitch(SortOrder order) {
  switch (order) {
    case SortOrder::kUnsorted:
      return "";
    case SortOrder::kNameAscending:
      return "/o:n";
    case SortOrder::kNameDescending:
      return "/o:-n";
    case SortOrder::kSizeAscending:
      return "/o:s";
    case SortOrder::kSizeDescending:
      return "/o:-s";
    case SortOrder::kExtensionAscending:
      return "/o:e";
    case SortOrder::kExtensionDescending:
      return "/o:-e";
    case SortOrder::kDateAscending:
      return "/o:d";
    case SortOrder::kDateDescending:
      return "/o:-d";
  }
  return "";
}

std::string ListingCommand(SortOrder order, Folder folder, const FontScope& scope) {
  // The listing lands in the current directory.
  return batch::ListingLine(ListingSwitch(order),
                            folder == Folder::kFonts ? scope.fonts_folder : scope.backup_folder,
                            kListingWorkFile);
}

}  // namespace

void CaptureListing(CommandRunner& runner, SortOrder order, Folder folder, const FontScope& scope) {
  runner.RunCommand(ShortText(ListingCommand(order, folder, scope)));
}

}  // namespace glyphdesk
