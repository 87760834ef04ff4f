#pragma once

namespace glyphdesk {

/// Shown in the window title, at the end of every report and on the exit screen.
inline constexpr char kVersion[] = "1.0.0.0";

}  // namespace glyphdesk
