// The process-wide state that the screens and operations share. It lives for
// the whole run; the font table lives beside the inventory code
// (inventory/font_table.h).
#pragma once

#include <cstdint>

#include "common/short_text.h"

namespace glyphdesk::state {

/// The last key read by a menu or the line editor.
inline uint8_t last_key = 0;
/// The key read by the order question of the listing menu.
inline uint8_t order_key = 0;
/// The computer's name, as start-up read it.
inline ShortText computer_name;
/// 1 while row 1 of the add, delete or restore screen holds the success line
/// of the last operation (the entry row is then one row lower).
inline int32_t status_line_shown = 0;
/// The line the path line editor left.
inline ShortText path_line;

/// 0 not set, 1 permanent deletion, 2 recoverable deletion.
inline int32_t deletion_mode = 0;
/// The markers start-up found: Setting.gdk (permanent deletion) and
/// Opinion.gdk (recoverable deletion).
inline bool permanent_marker_found = false;
inline bool recoverable_marker_found = false;

/// Puts every value back to its start (for tests).
void ResetForTest();

}  // namespace glyphdesk::state
