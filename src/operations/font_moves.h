// Putting one font under its name in the fonts folder or the backup folder:
// the deletion and restoring moves, and the copy of the add screen. Each is
// checked before and after it by one-name checks of the files involved, and
// none can replace a file: the font arrives under a work name of the
// program's own and only then takes its name, which "ren" refuses when it
// is taken.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "common/font_scope.h"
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

/// What a caller adds to one move, in the move's own batch files, so that
/// work that belongs with the move (such as the registry's lines) costs no
/// batch run of its own.
class MoveHooks {
 public:
  virtual ~MoveHooks() = default;
  /// Lines for the batch of the checks before the move.
  virtual void AddCheckLines(std::vector<std::string>* lines);
  /// Once those checks let the move go: a reason to refuse it after all.
  /// `placed` gets lines for the batch that puts the font under its name,
  /// run there only when the font took it; `after` gets lines that end that
  /// batch, run whatever happened.
  virtual std::optional<ShortText> Prepare(std::vector<std::string>* placed,
                                           std::vector<std::string>* after);
  /// After that batch, with `outcome` as the checks found it and
  /// `took_name` whether the font took its name: may change the outcome and
  /// add lines to the batch that tidies up after a failed move.
  virtual void Settle(bool took_name, MoveOutcome* outcome, std::vector<std::string>* tidy);
  /// A work file of the caller's in the current directory, or "": the file
  /// that tells the placed lines that the font took its name, deleted with
  /// the move's own work files at its end.
  virtual const char* WorkFile() const;
};

/// Names are the file's whole name in GBK bytes, of any length: every
/// command and check carries them whole. A name longer than the file system
/// takes, or one that holds a byte no command can carry literally (a control
/// byte, a double quote, a wildcard), is refused before any move.

/// The fonts folder and the backup folder are those of `scope`.

/// Moves the font `name` from the fonts folder into the backup folder,
/// making the settings and backup folders first where they are missing. A
/// name the backup folder holds already (in any letter case) is not moved,
/// so that the kept copy is not replaced; both stay where they are.
MoveOutcome DeleteFont(std::string_view name, MoveHooks* hooks = nullptr,
                       const FontScope& scope = MachineFonts());

/// Moves the font `name` from the backup folder back into the fonts folder.
/// A name the fonts folder holds already (in any letter case) is not moved,
/// so that no font is replaced; the kept copy stays in the backup folder.
MoveOutcome RestoreFont(std::string_view name, MoveHooks* hooks = nullptr,
                        const FontScope& scope = MachineFonts());

/// Copies the file at `path` (as the user gave it, `name` its file name)
/// into the fonts folder under `name`, unless a file of that name is there;
/// `progress`, when not empty, is shown while the copy runs.
MoveOutcome AddFontFile(std::string_view path, std::string_view name, std::string_view progress,
                        MoveHooks* hooks = nullptr, const FontScope& scope = MachineFonts());

/// How restoring every kept font ended.
struct RestoreAllOutcome {
  int32_t moved = 0;  ///< back in the fonts folder under their names
  /// The fonts that did not move, each with its row-1 line.
  std::vector<ShortText> failed_lines;
  int32_t taken = 0;  ///< of them: the fonts folder holds the name
  int32_t stuck = 0;  ///< of them: left under a work name of the program's
};

/// Moves the fonts `names` from the backup folder back into the fonts
/// folder in one batch file, whatever their number, showing "正在恢复 i/n"
/// while it works; a second one runs only when the interpreter ended that
/// one part way. A font whose name is taken goes back to the backup folder
/// in the same batch, right behind its move. No font is put over a file of
/// its name. `after_moves`, when given, is told the indices in `names` of
/// the fonts that took their names and adds lines to the batch that ends
/// the work.
RestoreAllOutcome RestoreAllFonts(
    const std::vector<std::string>& names,
    const std::function<void(const std::vector<size_t>& moved, std::vector<std::string>* lines)>&
        after_moves = {},
    const FontScope& scope = MachineFonts());

/// The line that ends restoring everything: how many moved, how many did
/// not, and how many for each reason.
ShortText RestoreAllLine(const RestoreAllOutcome& outcome);

/// Why a font was not put into the fonts folder of `scope`: it holds a file
/// of the name already.
ShortText AlreadyPresentReason(const FontScope& scope);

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
