// The add screen: font files typed or dragged in, one line at a time, copied
// into the fonts folder through the command interpreter, each copy checked
// before and after by one-name checks, never over a file of its name.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch/io.h"
#include "common/font_scope.h"

namespace glyphdesk {

/// The file name of a path: what follows its last "\" or "/", or the colon of
/// a drive ("E:a.ttf"); the whole path when it has none. The second byte of
/// a two-byte character is never taken for a "\".
std::string FileNameOf(std::string_view path);

/// Main-menu item 2: shows the instructions and copies each entered font
/// file into the fonts folder of `scope`, saying on row 1 whether it
/// arrived, until the user presses Ctrl+P. A file of a name the fonts folder
/// already holds is not copied, so no font is replaced.
void AddFontsScreen(Io& io, const FontScope& scope = MachineFonts());

}  // namespace glyphdesk
