// The file presence check: whether the current directory holds a file of a
// given name, found in a listing of it taken into Path.Txt.
#pragma once

#include <optional>
#include <string_view>

#include "common/short_text.h"
#include "common/text_file.h"

namespace glyphdesk {

/// True when the listing in `listing` (open for reading, at its first line)
/// names a file, not a directory, called `name`, letter case ignored. The
/// heading is every line before the first that starts with a date
/// (yyyy-mm-dd); the entries end at the first line that does not. A listing
/// that ends before that has no match.
bool ListingNamesFile(TextFile& listing, const ShortText& name);

/// The size of that file as the listing gives it (digits without the
/// separators), or nothing when the listing names no such file.
std::optional<ShortText> ListedFileSize(TextFile& listing, const ShortText& name);

/// Whether the current directory holds a file `name` (no path), found through
/// "Dir >Path.Txt". Leaves no Path.Txt behind, and the screen cleared.
bool FileIsPresent(const ShortText& name);

/// The listed size of the file `name` in `folder`, a folder of the program
/// as the command interpreter writes it (such as kFontsFolder), or nothing
/// when a "dir" of it names no such file, the folder itself being missing
/// among them. Leaves no Path.Txt behind, and the screen cleared.
std::optional<ShortText> FileSizeInFolder(std::string_view folder, const ShortText& name);

}  // namespace glyphdesk
