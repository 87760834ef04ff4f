// The path line editor: one line of text typed (or dragged in) on a screen
// row, echoed as it comes, edited only at its end. A byte of 128 or more is
// the first of a two-byte GBK character: the next key is its second byte, the
// two are echoed together over two cells, and Backspace removes them as one.
#pragma once

#include <cstdint>

#include "common/short_text.h"

namespace glyphdesk {

/// What the user did with the line.
struct PathLine {
  /// The line as typed, without the Enter: at most 255 bytes, and never half
  /// a two-byte character.
  ShortText text;
  /// Ctrl+P ended the line: the user wants to go back.
  bool abandoned = false;
  /// Keys came that the full text (255 bytes) could not take: `text` is not
  /// all that was typed.
  bool cut = false;
};

/// Reads a line on screen row `row`, from column 1, where the caller has left
/// the cursor. Enter, F2 and the keypad Enter accept the line; Ctrl+P, at any
/// point, abandons it (it is echoed first). Backspace removes the last
/// character. Other extended keys (arrows, function keys) are ignored. A
/// text longer than the row goes on at column 1 of the rows below, a
/// two-byte character that would stand over the edge starting the next row,
/// so that the screen always shows the text as stored; the console's control
/// bytes 7, 8, 10 and 13, which it would act on instead of showing, are
/// shown as "?".
PathLine ReadPathLine(int row);

}  // namespace glyphdesk
