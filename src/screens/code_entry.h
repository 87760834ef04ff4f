// The code entry: the lower half of the delete and restore screens. The user
// types the font code of a row of the font table digit by digit, sees the
// row's details below as it is typed, and confirms it with Enter.
#pragma once

#include <cstdint>
#include <functional>

#include "common/short_text.h"
#include "console/console.h"
#include "inventory/font_table.h"

namespace glyphdesk {

/// What tells the delete screen's code entry from the restore screen's.
struct CodeEntryVariant {
  /// Instruction 1, instruction 4 and the prompt, UTF-8. The entry field
  /// follows the prompt on its row.
  const char8_t* first_instruction;
  const char8_t* confirm_instruction;
  const char8_t* prompt;
  /// The end of the line for a row handled on this visit, UTF-8.
  const char8_t* handled_ending;
  /// Carries out the operation on font code `code` (1 to the count of
  /// `table`) and gives the line row 1 shows afterwards. Marks the row as
  /// handled when the operation succeeded.
  std::function<ShortText(FontTable& table, int32_t code)> operation;
};

/// The entry field runs from behind the prompt to the last column but one of
/// its row: behind a prompt of 32 bytes a code has at most 47 digits (more
/// than any table can number); further digits are not taken.

/// Runs the code entry on `table` on the screen as the caller left it:
/// cleared. Comes back when the user presses Ctrl+P.
void CodeEntry(Console& con, const CodeEntryVariant& variant, FontTable& table);

}  // namespace glyphdesk
