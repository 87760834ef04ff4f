#include "inventory/listing_capture.h"

#include <string>
#include <string_view>

#include "batch/command_runner.h"
#include "batch/lines.h"
#include "common/folders.h"
#include "common/short_text.h"

namespace glyphdesk {

namespace {

/// The order of `order` as "dir" takes it.
batch::ListingOrder DirOrder(SortOrder order) {
  using Key = batch::ListingOrder::Key;
  switch (order) {
    case SortOrder::kUnsorted:
      return {};
    case SortOrder::kNameAscending:
      return {Key::kName, false};
    case SortOrder::kNameDescending:
      return {Key::kName, true};
    case SortOrder::kSizeAscending:
      return {Key::kSize, false};
    case SortOrder::kSizeDescending:
      return {Key::kSize, true};
    case SortOrder::kExtensionAscending:
      return {Key::kExtension, false};
    case SortOrder::kExtensionDescending:
      return {Key::kExtension, true};
    case SortOrder::kDateAscending:
      return {Key::kDate, false};
    case SortOrder::kDateDescending:
      return {Key::kDate, true};
  }
  return {};
}

std::string ListingCommand(SortOrder order, Folder folder, const FontScope& scope) {
  // The listing lands in the current directory.
  return batch::ListingLine(DirOrder(order),
                            folder == Folder::kFonts ? scope.fonts_folder : scope.backup_folder,
                            kListingWorkFile);
}

}  // namespace

void CaptureListing(CommandRunner& runner, SortOrder order, Folder folder, const FontScope& scope) {
  runner.RunCommand(ShortText(ListingCommand(order, folder, scope)));
}

}  // namespace glyphdesk
