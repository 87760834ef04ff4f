// Moving one font between the fonts folder and the backup folder, each move
// checked in listings of both folders before and after it.
#pragma once

#include <string_view>

#include "common/short_text.h"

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
/// making the settings and backup folders first. A copy of that name already
/// in the backup folder is replaced, as by every deletion.
MoveOutcome DeleteFont(std::string_view name);

/// Moves the font `name` from the backup folder back into the fonts folder.
/// A name the fonts folder holds already (in any letter case) is not moved,
/// so that no font is replaced; the kept copy stays in the backup folder.
MoveOutcome RestoreFont(std::string_view name);

/// Row 1 after an operation: the success line, or one that names the font,
/// says it was not deleted (restored) and gives the reason; a name too long
/// for the row is cut, so that the line fits in it.
ShortText DeletionLine(std::string_view name, const MoveOutcome& outcome);
ShortText RestoringLine(std::string_view name, const MoveOutcome& outcome);

}  // namespace glyphdesk
