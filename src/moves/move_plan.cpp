#include "moves/move_plan.h"

#include <set>
#include <utility>

#include "batch/command_runner.h"
#include "batch/lines.h"
#include "batch/work_files.h"
#include "host/gbk_rules.h"
#include "moves/path_limits.h"
#include "moves/refusal_reasons.h"

namespace glyphdesk {

namespace {

ShortText NotWholeMoveReason() {
  return Gbk(u8"文件没有完整移动。");
}
ShortText NotWholeCopyReason() {
  return Gbk(u8"文件没有完整复制。");
}
ShortText LeftUnderWorkNameReason(const std::string& work) {
  return Gbk(u8"文件没有取回原名，现名为 ") + work;
}

bool IsCopy(const PlannedMove& move) {
  return move.from.empty();
}

bool Holds(const batch::RegistryValue& found, std::string_view data) {
  return found.kind == batch::RegistryValue::Kind::kPresent &&
         gbk::SameIgnoringCase(found.data, data);
}

/// The reason a source check gives for not taking the file.
std::optional<ShortText> SourceRefusal(const FileCheck& source) {
  switch (source.presence) {
    case Presence::kPresent:
      return std::nullopt;
    case Presence::kAbsent:
      return FileNotFoundReason();
    case Presence::kFolder:
      return NotAFileReason();
    case Presence::kUnknown:
      if (source.too_long) return PathTooLongLine(MovePath::kSource);
      break;
  }
  return CannotTellReason();
}

/// The reason a destination check gives for not putting the file there.
std::optional<ShortText> DestinationRefusal(const FileCheck& target, const ShortText& taken) {
  switch (target.presence) {
    case Presence::kAbsent:
      return std::nullopt;
    case Presence::kPresent:
    case Presence::kFolder:
      return taken;
    case Presence::kUnknown:
      if (target.too_long) return PathTooLongLine(MovePath::kDestination);
      break;
  }
  return CannotTellReason();
}

/// Settles what the registry gets of `move`, from the answer about its
/// value before anything moved; a reason when the move may not go.
/// `claimed` holds the values earlier fonts of the plan write.
std::optional<ShortText> AdmitValue(PlannedMove& move, const batch::RegistryValue& found,
                                    std::set<std::string>* claimed) {
  using Kind = batch::RegistryValue::Kind;
  if (move.registry == PlannedMove::Registry::kNone) return std::nullopt;
  if (found.kind == Kind::kUnknown) return CannotTellReason();
  if (move.registry == PlannedMove::Registry::kRemove) {
    // Only a value that names this file goes with it.
    if (Holds(found, move.data)) {
      move.data = found.data;
    } else {
      move.registry = PlannedMove::Registry::kNone;
    }
    return std::nullopt;
  }
  if (!claimed->insert(gbk::FoldCase(move.value)).second) return ValueTakenReason();
  if (Holds(found, move.data)) {
    // The value names this file already: it is this font's own.
    move.registry = PlannedMove::Registry::kNone;
    return std::nullopt;
  }
  if (found.kind == Kind::kPresent) return ValueTakenReason();
  return std::nullopt;
}

/// Where the answers of one font's move are in the batch of the moves.
struct Asked {
  CheckAnswer placed, work_there, back, work_left, back_left, target, source;
};

/// The lines of one font's move in the batch of the moves: the move, its
/// way back when it did not take its name, and the checks after both.
Asked AddMoveLines(const PlanStep& step, size_t number, Checks* checks,
                   std::vector<std::string>* lines) {
  const PlannedMove& move = step.move;
  const char* const messages = work_files::kChecks;
  if (!step.progress.empty()) lines->push_back(batch::EchoLine(step.progress));
  batch::Placement placement;
  placement.source = IsCopy(move) ? QuotedOperand(move.path) : QuotedPath(move.from, move.name);
  placement.folder = move.to;
  placement.name = move.name;
  placement.work = move.work;
  placement.copy = IsCopy(move);
  // The value goes in the same line as the ren: only once the font has left.
  if (move.registry == PlannedMove::Registry::kRemove) {
    placement.then.push_back(batch::UnregisterLine(move.key, move.value, messages));
  }
  placement.then.push_back(JournalMarkLine(number));
  Asked asked{};
  lines->push_back(batch::PlacementLine(placement, messages));
  asked.placed = checks->AskStatus(lines);
  const std::string left = QuotedPath(move.to, move.work);
  asked.work_there = checks->AskExists(left, lines);
  // A font that did not take its name goes back where it was, right
  // behind its move: a copy is deleted, a moved font goes back under its
  // name through a work name there.
  if (IsCopy(move)) {
    lines->push_back(batch::IfExists(left, batch::DeleteInLine(move.to, move.work, messages)));
  } else {
    batch::Placement back;
    back.source = left;
    back.folder = move.from;
    back.name = move.name;
    back.work = move.back;
    lines->push_back(batch::IfExists(left, batch::PlacementLine(back, messages)));
  }
  asked.back = checks->AskStatus(lines);
  asked.work_left = checks->AskExists(left, lines);
  if (!IsCopy(move)) asked.back_left = checks->AskExists(QuotedPath(move.from, move.back), lines);
  asked.target = checks->Ask(move.to, move.name, lines);
  if (!IsCopy(move)) asked.source = checks->Ask(move.from, move.name, lines);
  return asked;
}

/// The values of `steps` that are written (or removed), and their key.
std::vector<std::string> ValuesOf(const std::vector<PlanStep*>& steps, PlannedMove::Registry kind,
                                  std::string* key) {
  std::vector<std::string> values;
  for (const PlanStep* step : steps) {
    if (step->move.registry != kind) continue;
    values.push_back(step->move.value);
    *key = step->move.key;
  }
  return values;
}

}  // namespace

StepOutcome Reconcile(const PlannedMove& move, const ShortText& size, const MoveAnswers& answers,
                      bool* not_whole) {
  using Kind = StepOutcome::Kind;
  const bool copy = IsCopy(move);
  *not_whole = false;
  if (answers.placed.status.empty() || answers.work_there.empty() || answers.back.status.empty() ||
      answers.work_left.empty() || (!copy && answers.back_left.empty()) ||
      answers.target.presence == Presence::kUnknown ||
      (!copy && answers.source.presence == Presence::kUnknown)) {
    return {Kind::kCannotTell, CannotTellReason(), {}};
  }
  const FileCheck& target = answers.target;
  const FileCheck& source = answers.source;
  const bool arrived = target.presence == Presence::kPresent &&
                       (size.Empty() || target.size == size) && target.listed_name == move.name;
  // Another letter case of the name left behind is another file.
  const bool source_gone =
      copy || source.presence == Presence::kAbsent ||
      (source.presence == Presence::kPresent && source.listed_name != move.name);
  if (answers.work_there == "0" && arrived && source_gone) return {Kind::kMoved, {}, {}};
  const ShortText not_whole_reason = copy ? NotWholeCopyReason() : NotWholeMoveReason();
  const ShortText said =
      answers.placed.said.empty() ? not_whole_reason : ShortText(answers.placed.said);
  if (answers.work_left == "1") {
    return {Kind::kLeftUnderWork, LeftUnderWorkNameReason(move.work), move.work};
  }
  if (!copy && answers.back_left == "1") {
    return {Kind::kLeftUnderWork, LeftUnderWorkNameReason(move.back), move.back};
  }
  if (answers.work_there == "1") return {Kind::kNameTaken, said, {}};
  if (copy && answers.placed.status == "0" && target.presence == Presence::kPresent) {
    // The copy took the name but is not whole: what arrived in part is no
    // font, and it is this copy's own file.
    *not_whole = true;
    return {Kind::kNotMoved, not_whole_reason, {}};
  }
  return {Kind::kNotMoved, said, {}};
}

namespace {

/// One run of a plan, batch by batch.
class Executor {
 public:
  Executor(CommandRunner& runner, MovePlan& plan)
      : runner_(runner), plan_(plan), outcomes_(plan.steps.size()) {}

  std::vector<StepOutcome> Run() {
    std::vector<PlanStep*> live;
    for (PlanStep& step : plan_.steps) {
      if (!step.refusal) live.push_back(&step);
    }
    if (!live.empty()) {
      const std::vector<PlanStep*> going = Admit(live);
      std::vector<std::string> lines;
      if (!going.empty()) lines = Settle(going, Move(going));
      lines.push_back(batch::QuietDeleteLine(work_files_here_));
      if (!going.empty()) lines.push_back(JournalRemovalLine());
      if (asked_before_ || !going.empty()) runner_.RunBatchLines(lines);
    }
    for (size_t i = 0; i < plan_.steps.size(); ++i) {
      const PlanStep& step = plan_.steps[i];
      if (step.refusal) outcomes_[i] = {StepOutcome::Kind::kNotMoved, *step.refusal, {}};
    }
    return outcomes_;
  }

 private:
  size_t At(const PlanStep& step) const { return static_cast<size_t>(&step - plan_.steps.data()); }

  /// The first batch: the checks of both ends and the questions of the
  /// values. Gives the steps that may go, each with its registry settled.
  std::vector<PlanStep*> Admit(const std::vector<PlanStep*>& live) {
    std::vector<std::string> lines = plan_.first_lines;
    Checks before(runner_.work_names());
    std::vector<std::pair<CheckAnswer, CheckAnswer>> ends;
    std::vector<std::string> asked;
    std::string key;
    for (const PlanStep* step : live) {
      const PlannedMove& move = step->move;
      if (plan_.check_first) {
        const CheckAnswer source = IsCopy(move) ? before.AskPath(move.path, move.name, &lines)
                                                : before.Ask(move.from, move.name, &lines);
        ends.emplace_back(source, before.Ask(move.to, move.name, &lines));
      }
      if (move.registry != PlannedMove::Registry::kNone) {
        asked.push_back(move.value);
        key = move.key;
      }
    }
    for (std::string& line : batch::QueryLines(key, asked)) lines.push_back(std::move(line));
    // The values of the keys that would hide a font, behind those asked.
    std::vector<std::string> shadowing;
    for (const PlanStep* step : live) {
      if (step->move.registry != PlannedMove::Registry::kWrite || step->shadowing_key.empty()) {
        continue;
      }
      for (std::string& line : batch::QueryLines(step->shadowing_key, {step->move.value}, true)) {
        lines.push_back(std::move(line));
      }
      shadowing.push_back(step->move.value);
    }
    std::optional<CheckAnswers> found;
    std::vector<batch::RegistryValue> values, shadows;
    if (!lines.empty()) {
      runner_.RunBatchLines(lines);
      asked_before_ = true;
      found = before.Read();
      std::vector<std::string> read = asked;
      read.insert(read.end(), shadowing.begin(), shadowing.end());
      values = batch::ReadQueryAnswerFile(read);
      shadows.assign(values.begin() + static_cast<std::ptrdiff_t>(asked.size()), values.end());
      values.resize(asked.size());
      if (!asked.empty()) work_files_here_.emplace_back(work_files::kRegistryAnswer);
    }
    sizes_.resize(plan_.steps.size());
    std::set<std::string> claimed;
    size_t next_value = 0, next_shadow = 0;
    std::vector<PlanStep*> going;
    for (size_t i = 0; i < live.size(); ++i) {
      PlanStep& step = *live[i];
      if (plan_.check_first) {
        const FileCheck& source = (*found)[ends[i].first];
        step.refusal = SourceRefusal(source);
        if (!step.refusal) step.refusal = DestinationRefusal((*found)[ends[i].second], plan_.taken);
        sizes_[At(step)] = source.size;
      }
      if (step.move.registry != PlannedMove::Registry::kNone) {
        const batch::RegistryValue& value = values[next_value++];
        if (step.move.registry == PlannedMove::Registry::kWrite && !step.shadowing_key.empty()) {
          const batch::RegistryValue& shadow = shadows[next_shadow++];
          if (!step.refusal && shadow.kind != batch::RegistryValue::Kind::kAbsent) {
            step.refusal = shadow.kind == batch::RegistryValue::Kind::kUnknown ? CannotTellReason()
                                                                               : step.hidden;
          }
        }
        if (!step.refusal) step.refusal = AdmitValue(step.move, value, &claimed);
      }
      if (!step.refusal) going.push_back(&step);
    }
    return going;
  }

  /// What the batch of the moves found.
  struct Found {
    std::vector<Asked> asked;
    std::optional<CheckAnswers> now;
    std::vector<batch::RegistryValue> values;  ///< of the steps that change one, in order
  };

  /// The second batch: the record first, then every move, each with its way
  /// back, then the values written, all by one import behind the moves (a
  /// "reg add" each would cost a process, and rewrite the whole key, per
  /// font), and every value changed read back.
  Found Move(const std::vector<PlanStep*>& going) {
    Journal journal;
    for (const PlanStep* step : going) journal.moves.push_back(step->move);
    std::vector<std::string> lines;
    // The first batch's answers, read by now, go before this batch writes
    // its own into files of the same names: a file emptied to be written
    // again is written out to the disk at once by some file systems (ext4),
    // a new one is not.
    if (asked_before_) lines.push_back(batch::QuietDeleteLine(work_files_here_));
    for (std::string& line : JournalLines(journal)) lines.push_back(std::move(line));
    work_files_here_.emplace_back(work_files::kJournalDraft);
    Checks after(runner_.work_names());
    after.Open(&lines);
    Found found;
    for (const PlanStep* step : going) {
      found.asked.push_back(AddMoveLines(*step, found.asked.size() + 1, &after, &lines));
    }
    std::string key;
    const std::vector<std::string> writing = ValuesOf(going, PlannedMove::Registry::kWrite, &key);
    if (!writing.empty()) {
      std::vector<std::pair<std::string, std::string>> script;
      for (const PlanStep* step : going) {
        if (step->move.registry != PlannedMove::Registry::kWrite) continue;
        script.emplace_back(step->move.value, step->move.data);
      }
      batch::WriteRegistryScript(key, script);
      lines.push_back(batch::ImportLine());
      lines.push_back(batch::DeleteLine({work_files::kRegistryScript}));
    }
    std::vector<std::string> changed;
    for (const PlanStep* step : going) {
      if (step->move.registry == PlannedMove::Registry::kNone) continue;
      changed.push_back(step->move.value);
      key = step->move.key;
    }
    for (std::string& line : batch::QueryLines(key, changed)) lines.push_back(std::move(line));
    runner_.RunBatchLines(lines);
    found.now = after.Read();
    found.values = batch::ReadQueryAnswerFile(changed);
    work_files_here_.emplace_back(work_files::kRegistryAnswer);
    return found;
  }

  /// Reads each step's answers and gives the lines of the last batch that
  /// put right what a move left; a font whose answers were cut is found
  /// (in a batch of its own) and put back where it was, its value with it.
  std::vector<std::string> Settle(const std::vector<PlanStep*>& going, const Found& found) {
    std::vector<std::string> lines;
    std::vector<PlannedMove> cut;
    size_t next_value = 0;
    for (size_t k = 0; k < going.size(); ++k) {
      PlanStep& step = *going[k];
      const PlannedMove& move = step.move;
      const Asked& a = found.asked[k];
      const CheckAnswers& now = *found.now;
      const MoveAnswers answers{now[a.placed],
                                now[a.work_there].status,
                                now[a.back],
                                now[a.work_left].status,
                                IsCopy(move) ? "0" : now[a.back_left].status,
                                now[a.target],
                                IsCopy(move) ? FileCheck{} : now[a.source]};
      bool not_whole = false;
      StepOutcome& outcome = outcomes_[At(step)];
      outcome = Reconcile(move, sizes_[At(step)], answers, &not_whole);
      if (not_whole) lines.push_back(batch::DeleteInLine(move.to, move.name, "nul"));
      if (outcome.kind == StepOutcome::Kind::kCannotTell) {
        cut.push_back(move);
      } else if (move.registry != PlannedMove::Registry::kNone) {
        SettleValue(move, found.values[next_value++], &outcome, &lines);
      }
    }
    if (!cut.empty()) {
      for (Settling& settling : SettleMoves(runner_, cut, false)) {
        for (std::string& line : settling.lines) lines.push_back(std::move(line));
      }
    }
    return lines;
  }

  /// What the registry holds after the move of `move`, against what it
  /// should: a value the import wrote for a font that did not arrive goes,
  /// and a copy that arrived without its value goes too.
  static void SettleValue(const PlannedMove& move, const batch::RegistryValue& value,
                          StepOutcome* outcome, std::vector<std::string>* lines) {
    using Kind = StepOutcome::Kind;
    const bool moved = outcome->kind == Kind::kMoved;
    if (move.registry == PlannedMove::Registry::kRemove) {
      if (moved && value.kind != batch::RegistryValue::Kind::kAbsent) {
        *outcome = {Kind::kRegistryBehind, Gbk(u8"字体已移走，但注册表中的登记没有删除。"), {}};
      }
      return;
    }
    if (!moved) {
      if (value.kind != batch::RegistryValue::Kind::kAbsent) {
        lines->push_back(batch::UnregisterLine(move.key, move.value, "nul"));
      }
    } else if (!Holds(value, move.data)) {
      if (IsCopy(move)) {
        // The copy is this action's own file: without its value it goes,
        // so that nothing is left half added.
        lines->push_back(batch::DeleteInLine(move.to, move.name, "nul"));
        *outcome = {Kind::kNotMoved, Gbk(u8"字体没有登记到注册表中。"), {}};
      } else {
        *outcome = {Kind::kRegistryBehind, Gbk(u8"字体已移回字体库，但没有登记到注册表中。"), {}};
      }
    }
  }

  CommandRunner& runner_;
  MovePlan& plan_;
  std::vector<StepOutcome> outcomes_;
  std::vector<ShortText> sizes_;
  std::vector<std::string> work_files_here_ = {work_files::kChecks};
  bool asked_before_ = false;
};

}  // namespace

std::vector<StepOutcome> ExecutePlan(CommandRunner& runner, MovePlan& plan) {
  return Executor(runner, plan).Run();
}

}  // namespace glyphdesk
