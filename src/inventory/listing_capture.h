// The listing capture: a directory listing of the fonts folder or of the
// backup folder, taken by the command interpreter into tmp.txt in the current
// directory.
#pragma once

#include "batch/command_runner.h"
#include "common/font_scope.h"
#include "inventory/listing_options.h"

namespace glyphdesk {

/// The work file in the current directory that the capture lists into.
inline constexpr const char* kListingWorkFile = work_files::kListing;

/// Writes Open.bat with the dir command that lists `folder` in `order` into
/// tmp.txt in the current directory, the folder named by its path, and runs
/// it. Nothing is written into the listed folder, and no folder is entered:
/// a folder that is not there gives a listing of the heading alone. Leaves
/// no Open.bat behind, and the screen cleared. The folders are those of
/// `scope`.
void CaptureListing(CommandRunner& runner, SortOrder order, Folder folder,
                    const FontScope& scope = MachineFonts());

}  // namespace glyphdesk
