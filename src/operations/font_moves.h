// Putting one font under its name in the fonts folder or the backup folder:
// the deletion and restoring moves, and the copy of the add screen. Each is
// checked before and after it by one-name checks of the files involved, and
// none can replace a file: the font arrives under a work name of the
// program's own and only then takes its name, which "ren" refuses when it
// is taken.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/short_text.h"
#include "common/work_files.h"

namespace glyphdesk {

/// How a move ended.
struct MoveOutcome {
  /// The file has left the folder it was in and stands in the other one
  /// with the size it had.
  bool moved = false;
  /// Why not, when not moved: the interpreter's own message where it gave
  /// one, else a line of the program's.
  ShortText reason;
};

/// Names are the file's whole name in GBK bytes, of any length: every
/// command and check carries them whole. A name longer than the file system
/// takes, or one that holds a byte no command can carry literally (a control
/// byte, a double quote, a wildcard), is refused before any move.

/// Moves the font `name` from the fonts folder into the backup folder,
/// making the settings and backup folders first where they are missing. A
/// name the backup folder holds already (in any letter case) is not moved,
/// so that the kept copy is not replaced; both stay where they are.
MoveOutcome DeleteFont(std::string_view name);

/// Moves the font `name` from the backup folder back into the fonts folder.
/// A name the fonts folder holds already (in any letter case) is not moved,
/// so that no font is replaced; the kept copy stays in the backup folder.
MoveOutcome RestoreFont(std::string_view name);

/// Copies the file at `path` (as the user gave it, `name` its file name)
/// into the fonts folder under `name`, unless a file of that name is there;
/// `progress`, when not empty, is shown while the copy runs.
MoveOutcome AddFontFile(std::string_view path, std::string_view name, std::string_view progress);

/// How restoring every kept font ended.
struct RestoreAllOutcome {
  int32_t moved = 0;  ///< back in the fonts folder under their names
  /// The fonts that did not move, each with its row-1 line.
  std::vector<ShortText> failed_lines;
  int32_t taken = 0;  ///< of them: the fonts folder holds the name
  int32_t stuck = 0;  ///< of them: left under a work name of the program's
};

/// Moves the fonts `names` from the backup folder back into the fonts
/// folder in one batch file (a second one puts back the few whose name was
/// taken), whatever their number, showing "正在恢复 i/n" while it works.
/// No font is put over a file of its name.
RestoreAllOutcome RestoreAllFonts(const std::vector<std::string>& names);

/// The line that ends restoring everything: how many moved, how many did
/// not, and how many for each reason.
ShortText RestoreAllLine(const RestoreAllOutcome& outcome);

/// The batch lines that put the file at the operand `source` into `folder`
/// under `name` through the work name `work`, moving it (`copy` false) or
/// copying it; their messages go to the file `messages`. The font takes its
/// name only once it stands whole under the work name.
std::vector<std::string> PlacementLines(const std::string& source, std::string_view folder,
                                        std::string_view name, const std::string& work, bool copy,
                                        std::string_view messages = work_files::kMessages);

/// Row 1 after an operation: the success line, or one that names the font,
/// says it was not deleted (restored) and gives the reason; a name too long
/// for the row is cut, so that the line fits in it.
ShortText DeletionLine(std::string_view name, const MoveOutcome& outcome);
ShortText RestoringLine(std::string_view name, const MoveOutcome& outcome);

}  // namespace glyphdesk
