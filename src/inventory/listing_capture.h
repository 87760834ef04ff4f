// The listing capture: a directory listing of the fonts folder or of the
// backup folder, taken by the command interpreter into tmp.txt in the current
// directory.
#pragma once

#include <cstdint>
#include <string_view>

namespace glyphdesk {

/// The dir command line for a sort code (0 or 1 unsorted, 11..42 key and
/// direction); empty for every other code, which takes no listing.
std::string_view ListingCommand(int32_t sort_code);

/// Writes Open.bat (the system drive, a change into the folder, the listing
/// command of `sort_code` redirected into tmp.txt there), runs it, and then
/// moves tmp.txt into the current directory through RunCommand. Folder selector 0
/// lists the fonts folder, any other value the backup folder. Leaves no
/// Open.bat behind, and the screen cleared.
void CaptureListing(int32_t sort_code, int32_t folder_selector);

}  // namespace glyphdesk
