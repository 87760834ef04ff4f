// The process-wide state: what one screen leaves for another to read later.
// It lives for the whole run; the font table lives beside the inventory code
// (inventory/font_table.h).
#pragma once

#include <cstdint>

#include "common/short_text.h"

namespace glyphdesk::state {

/// The computer's name, as start-up read it.
inline ShortText computer_name;

/// Puts every value back to its start (for tests).
void ResetForTest();

}  // namespace glyphdesk::state
