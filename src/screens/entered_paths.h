// The paths of a line entered on the add screen, and why an entry cannot be
// carried by a command line at all. The same rules hold for a typed line and
// for one that a terminal or the Windows console delivered for dropped files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/short_text.h"
#include "console/path_line_editor.h"

namespace glyphdesk {

/// How the console that the program runs on delivers several files dropped
/// at once.
enum class DropForm {
  /// The Windows console: one line, each path that holds a space in double
  /// quotes. A double quote is in no Windows file name.
  kWindowsConsole,
  /// A terminal: each path in single quotes, or each on a line of its own.
  /// A double quote may be a byte of a file name, so it splits nothing.
  kTerminal,
};
#if defined(_WIN32)
inline constexpr DropForm kHostDropForm = DropForm::kWindowsConsole;
#else
inline constexpr DropForm kHostDropForm = DropForm::kTerminal;
#endif

/// The most bytes of one entered path: what one operand of a command line
/// carries. A longer path is refused on its own; the others of its line are
/// tried.
inline constexpr size_t kMostPathBytes = 255;

/// The paths of an entered line, any number of them. A pasted line break (kPathBreak) separates
/// parts, each of which gives its paths by these rules:
/// - A part with no double quote but at its ends is one path, those quotes
///   taken off; it holds none when that leaves nothing but blanks.
/// - kWindowsConsole: blanks at the end of a part are taken off; a part with
///   a double quote inside holds one path per quoted part and per
///   space-separated word between them.
/// - kTerminal: a part that begins with a single quote is read as shell
///   words with single quotes ('\'' for a quote inside), each word one path,
///   its quotes taken off; a part whose quotes do not close, and any other
///   part, is one path, double quotes at its ends taken off, so that a
///   double quote inside stays in it (and the path is refused).
std::vector<std::string> PathsOfLine(std::string_view line, DropForm form = kHostDropForm);

/// Why no path of the entry is tried, as the status line says it, if that
/// is so: a character with no exact GBK form, a path holding a double quote
/// (a command line cannot carry it within its quotes), and on POSIX a path
/// of the host ("/...") holding a backslash, which the interpreter would
/// take for a separator and so name another file.
std::optional<ShortText> RefusalOfEntry(const PathLine& entered);

}  // namespace glyphdesk
