// Windows paths on the host, mapped as the stand-in interpreter maps them.
#pragma once

#include <string>
#include <string_view>

#include "platform/font_files.h"

namespace glyphdesk::platform {

/// The host path (UTF-8) of a Windows or POSIX path (GBK bytes), "" when it
/// names nothing on the host (another drive, a name with no exact host form).
/// C: is the drive folder, C:\Windows\Fonts may be GLYPHDESK_FONTS, Z: the
/// host root; names are matched without regard to letter case.
std::string HostPath(std::string_view gbk_path, PathVariables variables);

}  // namespace glyphdesk::platform
