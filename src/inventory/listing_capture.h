// The listing capture: a directory listing of the fonts folder or of the
// backup folder, taken by the command interpreter into tmp.txt in the current
// directory.
#pragma once

#include <string>
#include <string_view>

#include "inventory/listing_options.h"

namespace glyphdesk {

/// The work file in the current directory that the capture lists into.
inline constexpr char kListingWorkFile[] = "tmp.txt";

/// The dir switch of an order, such as "/o:-s" ("" for unsorted); nullptr
/// for a value that is no order (1 is taken as unsorted), which takes no
/// listing.
const char* ListingSwitch(SortOrder order);

/// The dir command line that lists `folder` in `order` into tmp.txt in the
/// current directory, the folder given by its path; empty for a value that
/// is no order. Any folder other than the fonts folder is the backup folder.
std::string ListingCommand(SortOrder order, Folder folder);

/// Writes Open.bat with the listing command of `order` and `folder` and runs
/// it. Nothing is written into the listed folder, and no folder is entered:
/// a folder that is not there gives a listing of the heading alone. Leaves
/// no Open.bat behind, and the screen cleared.
void CaptureListing(SortOrder order, Folder folder);

}  // namespace glyphdesk
