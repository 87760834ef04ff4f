/*
 * Builds the plans that move a font between the fonts folder and the backup folder or copy one in,
 * has them run, and words the result for the screen. A plan carries the lines that make folders
 * and the reason given for a taken name, while a step carries one font with its work names and
 * perhaps a refusal. The single-font calls join one step to its plan and reduce the outcome to
 * moved or not. Restoring everything puts a step per name into one plan, then sorts the outcomes
 * into counts and lines. Screen texts pass through Gbk(), so they can be joined to names held in
 * GBK bytes.
 */
#include "moves/font_moves.h"

#include <string>

#include "batch/lines.h"
#include "common/folders.h"
#include "console/screen_text.h"
#include "moves/path_limits.h"
#include "moves/refusal_reasons.h"

namespace glyphdesk {

namespace {

ShortText UnsafeNameReason() {
  return Gbk(u8"文件名含有不能写入命令的字符。");
}
ShortText KeptCopyPresentReason() {
  return Gbk(u8"备份文件夹中已有同名文件，两个都保留。");
}

/// Why a move of `name` is not even tried, if it is not.
std::optional<ShortText> RefusalOf(std::string_view name) {
  // An empty name stands for no file, so it gets the same reason as a missing one.
  if (name.empty()) return FileNotFoundReason();
  for (const char byte : name) {
    // A control byte could end the command line; a double quote would end
    // the operand; a wildcard would move every file it matches.
    if (static_cast<unsigned char>(byte) < 32 || byte == '"' || byte == '*' || byte == '?') {
      return UnsafeNameReason();
    }
  }
  if (NameTooLong(name)) return NameTooLongReason();
  return std::nullopt;
}

// Shared by deletion and restoring, which differ only in the direction of the two folders. Each
// step draws two work names, one for the way there and one for the way back, even when it turns
// out to be refused.
PlanStep StepBetween(work_files::WorkNames& work_names, std::string_view from, std::string_view to,
                     std::string_view name) {
  PlanStep step;
  step.move.name = name;
  step.move.from = from;
  step.move.to = to;
  step.move.work = work_names.Next();
  step.move.back = work_names.Next();
  step.refusal = RefusalOf(name);
  // The limits are asked about only when the name itself passed, so the first reason found is the
  // one kept. The path argument is empty because the source is given as a folder and a name.
  if (!step.refusal) step.refusal = PathLimitRefusal(from, {}, to, name, step.move.work);
  return step;
}

// The plan is taken by value, so the step is added to this run's own copy. With exactly one step
// in it, the first outcome is the font's.
MoveOutcome RunOne(CommandRunner& runner, MovePlan plan, PlanStep step) {
  plan.steps.push_back(std::move(step));
  return OutcomeOf(ExecutePlan(runner, plan).front());
}

ShortText OutcomeLine(std::string_view name, const MoveOutcome& outcome, std::u8string_view done,
                      std::u8string_view not_done) {
  // On success the reason is left out. On failure it follows the wording directly, which is why
  // the `not_done` texts end in a colon.
  const ShortText after = outcome.moved ? Gbk(done) : Gbk(not_done) + outcome.reason;
  return FittedAround(Gbk(u8"字体 "), name, after, kRowWidth);
}

/// The lines that make the fonts folder of `scope` when it can be missing:
/// the user's is made with the first font put into it.
std::vector<std::string> FontsFolderLines(const FontScope& scope) {
  if (!scope.IsUser()) return {};
  return {batch::MakeFolderLine(scope.fonts_folder)};
}

}  // namespace

PlanStep DeletionStep(work_files::WorkNames& work_names, std::string_view name,
                      const FontScope& scope) {
  return StepBetween(work_names, scope.fonts_folder, scope.backup_folder, name);
}

MovePlan DeletionPlan(const FontScope& scope) {
  MovePlan plan;
  plan.taken = KeptCopyPresentReason();
  const std::string settings(kSettingsFolder);
  // Parents come before the folders inside them. For a settings folder ending in "\A\B", rfind
  // finds the last backslash and the first line makes the one ending in "\A".
  for (const std::string& folder :
       {settings.substr(0, settings.rfind('\\')), settings, std::string(kBackupFolder)}) {
    plan.first_lines.push_back(batch::MakeFolderLine(folder));
  }
  // The comparison is of characters, not pointers. The user's backup folder lies inside the
  // machine's, so its line has to follow the one above; for the machine's scope the two are equal
  // and no further line is needed.
  if (scope.backup_folder != std::string_view(kBackupFolder)) {
    plan.first_lines.push_back(batch::MakeFolderLine(scope.backup_folder));
  }
  return plan;
}

PlanStep RestoringStep(work_files::WorkNames& work_names, std::string_view name,
                       const FontScope& scope) {
  return StepBetween(work_names, scope.backup_folder, scope.fonts_folder, name);
}

MovePlan RestoringPlan(const FontScope& scope) {
  MovePlan plan;
  plan.taken = AlreadyPresentReason(scope);
  plan.first_lines = FontsFolderLines(scope);
  return plan;
}

// The source is a whole path, so `move.from` stays unset. Only one work name is drawn: the source
// is copied and stays where it is, so no way back is needed.
PlanStep AddingStep(work_files::WorkNames& work_names, std::string_view path, std::string_view name,
                    std::string_view progress, const FontScope& scope) {
  PlanStep step;
  step.move.name = name;
  step.move.path = path;
  step.move.to = scope.fonts_folder;
  step.move.work = work_names.Next();
  step.progress = progress;
  step.refusal = PathLimitRefusal({}, path, scope.fonts_folder, name, step.move.work);
  return step;
}

MovePlan AddingPlan(const FontScope& scope) {
  MovePlan plan;
  plan.taken = AlreadyPresentReason(scope);
  plan.first_lines = FontsFolderLines(scope);
  return plan;
}

// Only kMoved counts as moved. A font that is back in its folder but behind in the registry
// therefore reaches the screens as not moved, with its reason.
MoveOutcome OutcomeOf(const StepOutcome& outcome) {
  if (outcome.kind == StepOutcome::Kind::kMoved) return {true, {}};
  return {false, outcome.reason};
}

MoveOutcome DeleteFont(CommandRunner& runner, std::string_view name, const FontScope& scope) {
  // C++ leaves open which of the two arguments is built first. That does no harm here, since only
  // the step draws work names.
  return RunOne(runner, DeletionPlan(scope), DeletionStep(runner.work_names(), name, scope));
}

MoveOutcome RestoreFont(CommandRunner& runner, std::string_view name, const FontScope& scope) {
  return RunOne(runner, RestoringPlan(scope), RestoringStep(runner.work_names(), name, scope));
}

MoveOutcome AddFontFile(CommandRunner& runner, std::string_view path, std::string_view name,
                        std::string_view progress, const FontScope& scope) {
  return RunOne(runner, AddingPlan(scope),
                AddingStep(runner.work_names(), path, name, progress, scope));
}

MovePlan RestoreAllPlan(work_files::WorkNames& work_names, const std::vector<std::string>& names,
                        const FontScope& scope) {
  MovePlan plan = RestoringPlan(scope);
  // The moves find out for themselves: a name that is taken is refused by
  // the ren, and the font goes back right behind it.
  plan.check_first = false;
  const size_t count = names.size();
  // The progress line comes about every 20 fonts: several times a second.
  constexpr size_t kProgressEvery = 20;
  for (size_t i = 0; i < count; ++i) {
    PlanStep step = RestoringStep(work_names, names[i], scope);
    // The last font gets a line even off the grid: with 45 names the steps at i = 0, 20, 40 and 44
    // show 1/45, 21/45, 41/45 and 45/45. No names give a plan without steps.
    if (i % kProgressEvery == 0 || i + 1 == count) {
      step.progress =
          (Gbk(u8"正在恢复 ") + std::to_string(i + 1) + "/" + std::to_string(count)).Str();
    }
    plan.steps.push_back(std::move(step));
  }
  return plan;
}

// Outcomes are matched to steps by index, so they must be those of this very plan, in its order
// and no more than its steps.
RestoreAllOutcome RestoreAllSummary(const MovePlan& plan,
                                    const std::vector<StepOutcome>& outcomes) {
  RestoreAllOutcome summary;
  for (size_t i = 0; i < outcomes.size(); ++i) {
    const std::string& name = plan.steps[i].move.name;
    const StepOutcome& outcome = outcomes[i];
    ShortText reason = outcome.reason;
    switch (outcome.kind) {
      case StepOutcome::Kind::kMoved:
        ++summary.moved;
        // `continue` goes on to the next font, while the `break` of the other cases leaves only
        // the switch and reaches the failed line below.
        continue;
      case StepOutcome::Kind::kNameTaken:
        ++summary.taken;
        // The plan's own wording replaces whatever reason the outcome brought.
        reason = plan.taken;
        break;
      case StepOutcome::Kind::kLeftUnderWork:
        ++summary.stuck;
        break;
      case StepOutcome::Kind::kRegistryBehind:
        ++summary.unregistered;
        break;
      case StepOutcome::Kind::kNotMoved:
        // Other reasons for not moving are not counted here; RestoreAllLine gets their number as
        // what is left over.
        if (reason == ValueTakenReason()) ++summary.value_taken;
        break;
      case StepOutcome::Kind::kCannotTell:
        ++summary.unknown;
        break;
    }
    summary.failed_lines.push_back(RestoringLine(name, {false, reason}));
  }
  return summary;
}

RestoreAllOutcome RestoreAllFonts(CommandRunner& runner, const std::vector<std::string>& names,
                                  const FontScope& scope) {
  // The plan is kept in a variable because the summary still reads the names and the taken reason
  // from it after the run.
  MovePlan plan = RestoreAllPlan(runner.work_names(), names, scope);
  const std::vector<StepOutcome> outcomes = ExecutePlan(runner, plan);
  return RestoreAllSummary(plan, outcomes);
}

ShortText RestoreAllLine(const RestoreAllOutcome& outcome) {
  const auto failed = static_cast<int32_t>(outcome.failed_lines.size());
  ShortText line = Gbk(u8"已恢复 ") + std::to_string(outcome.moved) + Gbk(u8" 个字体");
  if (failed == 0) return line + Gbk(u8"。");
  // How many for each reason; each font's own line gives the message.
  const std::pair<int32_t, std::u8string_view> reasons[] = {
      {outcome.taken, u8" 个字体库中已有同名文件"},
      {outcome.value_taken, u8" 个注册表中已有同名字体"},
      {outcome.unregistered, u8" 个已移回但没有登记"},
      {outcome.stuck, u8" 个留在临时名下"},
      {outcome.unknown, u8" 个无法确定"},
      {failed - outcome.taken - outcome.value_taken - outcome.unregistered - outcome.stuck -
           outcome.unknown,
       u8" 个没能移动"},
  };
  line = line + Gbk(u8"，") + std::to_string(failed) + Gbk(u8" 个没有恢复");
  std::u8string_view between = u8"：";
  for (const auto& [number, why] : reasons) {
    // Reasons without a font are passed over. The colon stands before the first one shown and a
    // comma before each later one, so `between` changes only after something was added.
    if (number == 0) continue;
    line = line + Gbk(between) + std::to_string(number) + Gbk(why);
    between = u8"，";
  }
  return FittedToWidth(line, kRowWidth);
}

ShortText AlreadyPresentReason(const FontScope& scope) {
  return scope.IsUser() ? Gbk(scope.library_name) + Gbk(u8"中已有同名文件。")
                        : AlreadyPresentReason();
}

std::vector<std::string> PlacementLines(const std::string& source, std::string_view folder,
                                        std::string_view name, const std::string& work, bool copy,
                                        std::string_view messages) {
  batch::Placement placement;
  placement.source = source;
  placement.folder = folder;
  placement.name = name;
  placement.work = work;
  placement.copy = copy;
  return {batch::PlacementLine(placement, messages)};
}

ShortText DeletionLine(std::string_view name, const MoveOutcome& outcome) {
  return OutcomeLine(name, outcome, u8" 删除成功！", u8" 没有删除：");
}

ShortText RestoringLine(std::string_view name, const MoveOutcome& outcome) {
  return OutcomeLine(name, outcome, u8" 恢复成功！", u8" 没有恢复：");
}

}  // namespace glyphdesk
