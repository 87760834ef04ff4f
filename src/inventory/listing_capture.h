// The listing capture: a directory listing of the fonts folder or of the
// backup folder, taken by the command interpreter into tmp.txt in the current
// directory.
#pragma once

#include <string_view>

#include "inventory/listing_options.h"

namespace glyphdesk {

/// The dir command line of an order; empty for a value that is no order
/// (1 is taken as unsorted), which takes no listing.
std::string_view ListingCommand(SortOrder order);

/// Writes Open.bat (the system drive, a change into the folder, the listing
/// command of `order` redirected into tmp.txt there), runs it, and then moves
/// tmp.txt into the current directory through RunCommand. Any folder other
/// than the fonts folder is taken as the backup folder. Leaves no Open.bat
/// behind, and the screen cleared.
void CaptureListing(SortOrder order, Folder folder);

}  // namespace glyphdesk
