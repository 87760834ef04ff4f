// The drawing every menu screen shares: its lines from the top of a cleared
// screen, and the cursor where the key is typed.
#pragma once

#include <cstddef>
#include <span>

#include "common/short_text.h"
#include "console/console.h"

namespace glyphdesk {

/// Clears the screen, writes `lines` (GBK bytes) from row 1 down, each ended
/// with a line end, and places the cursor right behind the text of line
/// `cursor_line` (1-based), where the key is typed.
void DrawMenuLines(Console& con, std::span<const ShortText> lines, size_t cursor_line);

}  // namespace glyphdesk
