// The path line editor: one line of text typed (or dragged in) on a screen
// row, echoed as it comes, edited only at its end. A byte of 0x81 to 0xFE is
// the first of a two-byte GBK character: the next key is its second byte, the
// two are echoed together over two cells, and Backspace removes them as one.
// Code page 936's 0x80 (the euro sign) and 0xFF are characters of one byte.
//
// A text pasted or dropped onto the console is data, however it arrives: its
// control bytes are stored (and refused later as no part of a name), a line
// break in it separates dropped paths and never ends the line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "console/console.h"

namespace glyphdesk {

/// The most bytes a line holds: a drop of any number of files that a user
/// makes at once, each path as long as Windows takes one (a path's own
/// limit is the caller's to check).
inline constexpr size_t kMostEnteredBytes = 1 << 20;

/// What the user did with the line.
struct PathLine {
  /// The line as typed, without the Enter: at most kMostEnteredBytes, and
  /// never half a two-byte character.
  std::string text;
  /// Ctrl+P ended the line: the user wants to go back.
  bool abandoned = false;
  /// Keys came that the full text (kMostEnteredBytes) could not take, or
  /// the console cut a paste: `text` is not all that was typed.
  bool cut = false;
  /// A character with no exact GBK form was typed or pasted and is still in
  /// the line: it stands there as "?", and `text` does not hold it, so the
  /// line names no file that a command could reach.
  bool inexact = false;
};

/// The byte that a line break of a pasted text becomes in PathLine::text:
/// it separates the paths of several dropped files. No key gives it (code 0
/// opens an extended key), so a typed line feed stays a byte of its path.
inline constexpr char kPathBreak = '\0';

/// Reads a line on screen row `row`, from column 1, where the caller has left
/// the cursor. Enter, F2 and the keypad Enter accept the line; Ctrl+P, at any
/// point, abandons it (it is echoed first). Backspace removes the last
/// character. Other extended keys (arrows, function keys) are ignored. A
/// paste is appended as it came, its line breaks (CR LF, CR or LF) each as
/// one kPathBreak, shown as a blank. A
/// text longer than the row goes on at column 1 of the rows below, a
/// two-byte character that would stand over the edge starting the next row,
/// so that the screen always shows the text as stored; a text longer than
/// the rows down to the bottom of the screen shows its end there, the
/// cursor behind it. The console's control bytes 7, 8, 10 and 13, which it
/// would act on instead of showing, are shown as "?".
PathLine ReadPathLine(Console& con, int row);

}  // namespace glyphdesk
