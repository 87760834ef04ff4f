// One planner for every move of a font between the fonts folder, the backup
// folder and a file of the user's: a plan is data (each font: from where to
// where, under which work names, which registry value), and is also what
// the action's record holds. One executor runs a plan of any number of
// fonts in a fixed number of batch files; one reconciler, a pure function,
// reads what the checks found of each font after its move.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/checks.h"
#include "batch/command_runner.h"
#include "batch/registry_lines.h"
#include "common/short_text.h"
#include "moves/journal.h"

namespace glyphdesk {

/// One font of a plan.
struct PlanStep {
  /// What the record holds. Its `registry` is what is wanted (kWrite: the
  /// value once it arrived, kRemove: no value once it left), with `key`,
  /// `value` and `data`; the executor settles what is done after asking.
  PlannedMove move;
  /// Shown ("echo") just before its move, when not empty.
  std::string progress;
  /// Why it is not tried, when it is not: set by the caller before, or by
  /// the executor's checks.
  std::optional<ShortText> refusal;
  /// For a value written: another key whose fonts would hide this one under
  /// the same value name, asked with the value's own; the step is refused
  /// (`hidden`) when that key has the name. Empty for none.
  std::string shadowing_key;
  ShortText hidden;
};

/// What a plan moves, and how.
struct MovePlan {
  std::vector<PlanStep> steps;
  /// The one-name checks of both ends run before anything moves, and a
  /// font is tried only when its source is there and its name is free at
  /// the destination. Without them, the move itself finds out.
  bool check_first = true;
  /// Lines before everything, such as the folders made when missing.
  std::vector<std::string> first_lines;
  /// The reason when the destination holds the name.
  ShortText taken;
};

/// How one font's move ended.
struct StepOutcome {
  enum class Kind {
    kMoved,          ///< whole under its name at the destination, its value as wanted
    kNameTaken,      ///< the destination held its name: it is back where it was
    kLeftUnderWork,  ///< it stands under a work name (`left_as`)
    /// It stands under its name at the destination, but the registry did
    /// not follow: the value is still there (a deletion) or was not
    /// written (a restoring).
    kRegistryBehind,
    kNotMoved,    ///< it is where it was: `reason` says why
    kCannotTell,  ///< the answers did not say where it is
  };
  Kind kind = Kind::kCannotTell;
  ShortText reason;     ///< for every kind but kMoved
  std::string left_as;  ///< the work name, for kLeftUnderWork
};

/// What the batch of the moves found of one font, after its move and its
/// way back.
struct MoveAnswers {
  FileCheck placed;        ///< the status of the placement line, and what it said
  std::string work_there;  ///< "1" when the work name stood in the destination after it
  FileCheck back;          ///< the status of the way back
  std::string work_left;   ///< "1" when the work name stands there at the end
  std::string back_left;   ///< "1" when the way back's work name stands where it was
  FileCheck target;        ///< the name at the destination
  FileCheck source;        ///< the name where it was (moves only)
};

/// What the answers say of the move of `move`, whose file was `size` bytes
/// (empty when not checked before). kCannotTell when an answer is missing.
/// `not_whole` becomes true when a copy took its name but is not whole: it
/// is this action's own file.
StepOutcome Reconcile(const PlannedMove& move, const ShortText& size, const MoveAnswers& answers,
                      bool* not_whole);

/// Runs the plan: the checks and the registry's questions in one batch
/// file (when there are any), the record, every move and one import of the
/// values written in one, what a move left put right and the clean-up in
/// one; the fonts whose answers were cut are found as start-up finds a
/// record's, in one more. Gives each step's outcome, in the plan's order.
std::vector<StepOutcome> ExecutePlan(CommandRunner& runner, MovePlan& plan);

}  // namespace glyphdesk
