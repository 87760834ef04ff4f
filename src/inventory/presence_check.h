// The file presence check: whether the current directory holds a file of a
// given name, found in a listing of it taken into Path.Txt.
#pragma once

#include <optional>
#include <string_view>

#include "common/short_text.h"
#include "common/text_file.h"

namespace glyphdesk {

/// Names are whole, of any length: the listing's lines are read whole too.

/// True when the listing in `listing` (open for reading, at its first line)
/// names a file, not a folder, called `name`, letter case ignored. The
/// listing is read by the listing reader, in any of its layouts; one that
/// ends before its summary line answers from the entries it holds.
bool ListingNamesFile(TextFile& listing, std::string_view name);

/// The size of that file as the listing gives it (digits without the
/// separators), or nothing when the listing names no such file.
std::optional<ShortText> ListedFileSize(TextFile& listing, std::string_view name);

/// Whether the current directory holds a file `name` (no path), found through
/// "Dir >Path.Txt". Leaves no Path.Txt behind, and the screen cleared.
bool FileIsPresent(const ShortText& name);

/// The listed size of the file `name` in `folder`, a folder of the program
/// as the command interpreter writes it (such as kFontsFolder), or nothing
/// when a "dir" of it names no such file, the folder itself being missing
/// among them. Leaves no Path.Txt behind, and the screen cleared.
std::optional<ShortText> FileSizeInFolder(std::string_view folder, std::string_view name);

}  // namespace glyphdesk
