// The wide, absolute form of a font file's path, for the system's font calls.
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

}  // namespace glyphdesk::platform::win32
