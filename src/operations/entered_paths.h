// The paths of a line entered on the add screen, and why an entry cannot be
// carried by a command line at all. The same rules hold for a typed line and
// for one that a terminal or the Windows console delivered for dropped files.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/short_text.h"
#include "services/path_line_editor.h"

namespace glyphdesk {

/// The paths of an entered line. A pasted line break (kPathBreak) separates
/// parts, each of which gives its paths by these rules, blanks at its end
/// taken off:
/// - On POSIX, a part that begins with a single quote is read as a terminal
///   quotes dropped files, as shell words with single quotes ('\'' for a
///   quote inside): each word is one path, its quotes taken off. A part
///   whose quotes do not close is taken as the next rules say.
/// - A part with no double quote but at its ends is one path, those quotes
///   taken off.
/// - A part with a double quote inside (several files dragged in at once)
///   holds one path per quoted part and per space-separated word between
///   them.
/// A part of nothing but spaces and quotes holds none.
std::vector<std::string> PathsOfLine(std::string_view line);

/// Why no path of the entry is tried, as the status line says it, if that
/// is so: a character with no exact GBK form, a path holding a double quote
/// (a command line cannot carry it within its quotes), and on POSIX a path
/// of the host ("/...") holding a backslash, which the interpreter would
/// take for a separator and so name another file.
std::optional<ShortText> RefusalOfEntry(const PathLine& entered);

}  // namespace glyphdesk
