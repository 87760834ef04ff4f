// Putting fonts under their names in the fonts folder or the backup folder:
// the deletion and restoring moves, and the copy of the add screen, each a
// plan (moves/move_plan.h) of one font or of many. None can replace a
// file: the font arrives under a work name of the program's own and only
// then takes its name, which "ren" refuses when it is taken.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command_runner.h"
#include "batch/work_files.h"
#include "common/font_scope.h"
#include "common/short_text.h"
#include "moves/move_plan.h"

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

/// A step's work names are the next ones `work_names` gives: those of the
/// runner that runs the plan.

/// The fonts folder and the backup folder are those of `scope`: the
/// machine's, or the current user's, whose fonts folder is made with the
/// first font put into it and whose kept fonts are in a folder of their own
/// inside the machine's backup folder.

/// The step that moves the font `name` from the fonts folder into the
/// backup folder, and the plan it is one font of: the settings and backup
/// folders are made first where they are missing, and a name the backup
/// folder holds already (in any letter case) is not moved, so that the kept
/// copy is not replaced.
PlanStep DeletionStep(work_files::WorkNames& work_names, std::string_view name,
                      const FontScope& scope = MachineFonts());
MovePlan DeletionPlan(const FontScope& scope = MachineFonts());
/// The step that moves the font `name` from the backup folder back into the
/// fonts folder, and its plan: a name the fonts folder holds already is not
/// moved.
PlanStep RestoringStep(work_files::WorkNames& work_names, std::string_view name,
                       const FontScope& scope = MachineFonts());
MovePlan RestoringPlan(const FontScope& scope = MachineFonts());
/// The step that copies the file at `path` (`name` its file name) into the
/// fonts folder under `name`, `progress` shown while it runs, and its plan.
PlanStep AddingStep(work_files::WorkNames& work_names, std::string_view path, std::string_view name,
                    std::string_view progress, const FontScope& scope = MachineFonts());
MovePlan AddingPlan(const FontScope& scope = MachineFonts());

/// A plan's outcome of one font as the screens take it.
MoveOutcome OutcomeOf(const StepOutcome& outcome);

/// One font moved without the registry: a plan of one.
MoveOutcome DeleteFont(CommandRunner& runner, std::string_view name,
                       const FontScope& scope = MachineFonts());
MoveOutcome RestoreFont(CommandRunner& runner, std::string_view name,
                        const FontScope& scope = MachineFonts());
MoveOutcome AddFontFile(CommandRunner& runner, std::string_view path, std::string_view name,
                        std::string_view progress, const FontScope& scope = MachineFonts());

/// How restoring every kept font ended.
struct RestoreAllOutcome {
  int32_t moved = 0;  ///< back in the fonts folder under their names
  /// The fonts that did not move, each with its row-1 line.
  std::vector<ShortText> failed_lines;
  int32_t taken = 0;         ///< of them: the fonts folder holds the name
  int32_t value_taken = 0;   ///< of them: another font has the value's name
  int32_t unregistered = 0;  ///< of them: back in the fonts folder, not registered
  int32_t unknown = 0;       ///< of them: the answers did not say where they are
  int32_t stuck = 0;         ///< of them: left under a work name of the program's
};

/// The plan that moves every font `names` of the backup folder back into the
/// fonts folder, in batch files whose number does not grow with theirs,
/// showing "正在恢复 i/n" while it works. A font whose name is taken goes
/// back to the backup folder in the same batch, right behind its move.
MovePlan RestoreAllPlan(work_files::WorkNames& work_names, const std::vector<std::string>& names,
                        const FontScope& scope = MachineFonts());
/// What that plan's outcomes come to.
RestoreAllOutcome RestoreAllSummary(const MovePlan& plan, const std::vector<StepOutcome>& outcomes);
/// The plan run without the registry.
RestoreAllOutcome RestoreAllFonts(CommandRunner& runner, const std::vector<std::string>& names,
                                  const FontScope& scope = MachineFonts());

/// The line that ends restoring everything: how many moved, how many did
/// not, and how many for each reason.
ShortText RestoreAllLine(const RestoreAllOutcome& outcome);

/// The reason a font is not put into the fonts folder of `scope` that holds
/// its name already.
ShortText AlreadyPresentReason(const FontScope& scope);

/// The batch lines that put the file at the operand `source` into `folder`
/// under `name` through the work name `work`, moving it (`copy` false) or
/// copying it; their messages go to the file `messages`.
std::vector<std::string> PlacementLines(const std::string& source, std::string_view folder,
                                        std::string_view name, const std::string& work, bool copy,
                                        std::string_view messages = work_files::kChecks);

/// Row 1 after an operation: the success line, or one that names the font,
/// says it was not deleted (restored) and gives the reason; a name too long
/// for the row is cut, so that the line fits in it.
ShortText DeletionLine(std::string_view name, const MoveOutcome& outcome);
ShortText RestoringLine(std::string_view name, const MoveOutcome& outcome);

}  // namespace glyphdesk
