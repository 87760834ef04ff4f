// The drawing every menu screen shares: its lines from the top of a cleared
// screen, and the cursor where the key is typed.
#pragma once

#include <cstdint>
#include <span>

#include "common/short_text.h"

namespace glyphdesk {

/// Clears the screen, writes `lines` (GBK bytes) from row 1 down, each ended
/// with a line end, and places the cursor at (`cursor_column`, `cursor_row`).
void DrawMenuLines(std::span<const ShortText> lines, uint8_t cursor_column, uint8_t cursor_row);

}  // namespace glyphdesk
