// The wide, absolute form of a font file's path, for the system's font calls,
// and what this process may do in a fonts folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/font_files.h"

namespace glyphdesk::platform::win32 {

/// `gbk_path` (with its `%NAME%` variables expanded when asked) made
/// absolute against the current directory, as UTF-16; "" when it is not GBK.
std::wstring FontPath(std::string_view gbk_path, PathVariables variables);

/// UTF-16 as GBK; `*exact` false when a character had no GBK form and
/// became "?".
std::string GbkOf(std::wstring_view wide, bool* exact);

/// Whether this process may do `rights` (FILE_ADD_FILE, ...) in the folder
/// `folder`: opening it asks for them and changes nothing. False for "".
bool FolderAllows(const std::wstring& folder, unsigned long rights);

}  // namespace glyphdesk::platform::win32
