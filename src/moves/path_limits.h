// Whether Windows can carry every path a font goes through when it is moved
// or copied: where it is, the work name it takes in the folder it goes
// into, and its own name there. A full path longer than MAX_PATH (see
// gbk::FitsWindowsPath) is refused by the interpreter part way through an
// action, so such an action is refused before its first command. So is a
// name that ends in a dot or a space: Windows drops those, and the lines
// would reach another file ("t.ttf." is "t.ttf") or none.
#pragma once

#include <optional>
#include <string_view>

#include "common/short_text.h"

namespace glyphdesk {

/// The paths of a move, for the line that names one.
enum class MovePath { kSource, kWork, kDestination };
/// "文件名过长：" and which path is longer than Windows carries.
ShortText PathTooLongLine(MovePath which);

/// The line that says which path of putting the font `name` into the folder
/// `to` through the work name `work` Windows could not carry, or why it
/// could not carry the name itself, or nothing when all of them fit. The font
/// is in the folder `from`, or, when `from` is empty, at the path the user
/// gave (`user_path`, taken literally). Folders are written as the program
/// writes them, with `%NAME%` variables. A path whose full form cannot be
/// told here (a variable that does not expand exactly, a relative path of
/// the user's on POSIX) is left to the interpreter.
std::optional<ShortText> PathLimitRefusal(std::string_view from, std::string_view user_path,
                                          std::string_view to, std::string_view name,
                                          std::string_view work);

}  // namespace glyphdesk
