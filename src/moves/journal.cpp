/*
 * Turns planned font moves into a text record and back, and works out from what the folders and
 * the registry hold how a move cut short is finished or undone. At start-up the copied record is
 * parsed, one batch asks about its moves, SettleMove decides on each, and a last batch runs the
 * resulting lines. The record's removal stands behind those lines, so a recovery that is itself
 * cut leaves the record for another start.
 */
#include "moves/journal.h"

#include <utility>

#include "batch/command_runner.h"
#include "batch/lines.h"
#include "batch/work_files.h"
#include "common/folders.h"
#include "common/text_file.h"
#include "host/gbk_rules.h"
#include "platform/files.h"

namespace glyphdesk {

namespace {

/// The record's first and last lines: a record without its last line is no
/// record.
ShortText Heading() {
  return Gbk(u8"GlyphDesk 操作记录：以下字体正在移动，程序下次启动时完成或撤销。");
}
ShortText Closing() {
  return Gbk(u8"记录结束");
}
ShortText Mark() {
  return Gbk(u8"已完成第 ");
}

/// The fields of one move, in the order they are written.
enum class Field { kName, kFrom, kPath, kTo, kWork, kBack, kRegistry, kKey, kValue, kData };
constexpr Field kFields[] = {Field::kName,  Field::kFrom, Field::kPath,     Field::kTo,
                             Field::kWork,  Field::kBack, Field::kRegistry, Field::kKey,
                             Field::kValue, Field::kData};

// Writing and reading share these labels. None is the beginning of another ("从文件夹：" and "从文件："
// part at their fourth character), so ParseJournal can take the first that fits.
ShortText Label(Field field) {
  switch (field) {
    case Field::kName:
      return Gbk(u8"字体：");
    case Field::kFrom:
      return Gbk(u8"从文件夹：");
    case Field::kPath:
      return Gbk(u8"从文件：");
    case Field::kTo:
      return Gbk(u8"到文件夹：");
    case Field::kWork:
      return Gbk(u8"临时名：");
    case Field::kBack:
      return Gbk(u8"返回时的临时名：");
    case Field::kRegistry:
      return Gbk(u8"注册表：");
    case Field::kKey:
      return Gbk(u8"键：");
    case Field::kValue:
      return Gbk(u8"值：");
    case Field::kData:
      break;
  }
  return Gbk(u8"数据：");
}

ShortText RegistryWord(PlannedMove::Registry registry) {
  switch (registry) {
    case PlannedMove::Registry::kWrite:
      return Gbk(u8"到达后写入");
    case PlannedMove::Registry::kRemove:
      return Gbk(u8"离开后删除");
    case PlannedMove::Registry::kNone:
      break;
  }
  return Gbk(u8"不变");
}

// The registry field is an enum, not a string, so both callers handle kRegistry before they come
// here; passed in all the same, it would give `data`.
std::string* FieldOf(PlannedMove& move, Field field) {
  switch (field) {
    case Field::kName:
      return &move.name;
    case Field::kFrom:
      return &move.from;
    case Field::kPath:
      return &move.path;
    case Field::kTo:
      return &move.to;
    case Field::kWork:
      return &move.work;
    case Field::kBack:
      return &move.back;
    case Field::kKey:
      return &move.key;
    case Field::kValue:
      return &move.value;
    case Field::kData:
    case Field::kRegistry:
      break;
  }
  return &move.data;
}

/// The settings folder's file `name` as one operand.
std::string InSettings(std::string_view name) {
  return QuotedPath(kSettingsFolder, name);
}

// An absent or unknown value never holds the data. Letter case is ignored: "A B%.TTF" holds "a
// b%.ttf".
bool Holds(const batch::RegistryValue& found, std::string_view data) {
  return found.kind == batch::RegistryValue::Kind::kPresent &&
         gbk::SameIgnoringCase(found.data, data);
}

/// The registry's lines that make the value agree with where the font
/// ends: in `to` (`arrived`) or back where it was.
void SettleRegistry(const PlannedMove& move, const batch::RegistryValue& found, bool arrived,
                    std::vector<std::string>* lines) {
  // kWrite wants the value once the font arrived, kRemove wants it as long as the font did not:
  // with kRemove and `arrived` false, false == false gives true, so a value already deleted is put
  // back.
  const bool wanted = (move.registry == PlannedMove::Registry::kWrite) == arrived;
  if (move.registry == PlannedMove::Registry::kNone) return;
  // A value is added only where there is none, so one that holds other data is not overwritten.
  if (wanted && found.kind == batch::RegistryValue::Kind::kAbsent) {
    lines->push_back(batch::RegisterLine(move.key, move.value, move.data, "nul"));
  } else if (!wanted && Holds(found, move.data)) {
    // Only a value that names this file goes: another font's stays.
    lines->push_back(batch::UnregisterLine(move.key, move.value, "nul"));
  }
}

}  // namespace

std::string JournalText(const Journal& journal) {
  std::string text = Heading().Str() + "\r\n";
  for (const PlannedMove& move : journal.moves) {
    text += "\r\n";
    PlannedMove copy = move;
    for (const Field field : kFields) {
      const std::string value =
          field == Field::kRegistry ? RegistryWord(move.registry).Str() : *FieldOf(copy, field);
      // A user's file has no `from`, for one: that line is left out and reads back as empty. The
      // registry field has a word even for kNone, so its line is always written.
      if (value.empty()) continue;
      text += Label(field).Str() + value + "\r\n";
    }
  }
  return text + "\r\n" + Closing().Str() + "\r\n";
}

// Goes through the heading, the moves and the closing line. What stands behind the closing line,
// such as the marks, is not read.
std::optional<Journal> ParseJournal(std::string_view text) {
  Journal journal;
  bool heading = false, closed = false, in_move = false;
  while (!text.empty()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!heading) {
      if (line != Heading().View()) return std::nullopt;
      heading = true;
      continue;
    }
    if (line.empty()) {
      // A blank line only ends the move; the next one is created by its first field, so the blank
      // line before the closing text gives no empty move.
      in_move = false;
      continue;
    }
    if (line == Closing().View()) {
      closed = true;
      break;
    }
    bool known = false;
    for (const Field field : kFields) {
      const ShortText label = Label(field);
      if (line.substr(0, label.View().size()) != label.View()) continue;
      if (!in_move) {
        journal.moves.emplace_back();
        in_move = true;
      }
      PlannedMove& move = journal.moves.back();
      const std::string_view value = line.substr(label.View().size());
      if (field == Field::kRegistry) {
        for (const auto registry : {PlannedMove::Registry::kNone, PlannedMove::Registry::kWrite,
                                    PlannedMove::Registry::kRemove}) {
          if (value == RegistryWord(registry).View()) move.registry = registry;
        }
      } else {
        FieldOf(move, field)->assign(value);
      }
      known = true;
      break;
    }
    // One line that is neither a field nor the closing text refuses the whole record, so recovery
    // does not act on a half understood one.
    if (!known) return std::nullopt;
  }
  if (!closed) return std::nullopt;
  for (const PlannedMove& move : journal.moves) {
    if (move.name.empty() || move.to.empty() || move.work.empty()) return std::nullopt;
    // Equal means both are given or both are missing. Exactly one has to be there: `from` for a
    // font in a folder, `path` for a user's file.
    if (move.from.empty() == move.path.empty()) return std::nullopt;
  }
  return journal;
}

std::vector<std::string> JournalLines(const Journal& journal) {
  TextFile draft;
  draft.Rewrite(work_files::kJournalDraft);
  const std::string text = JournalText(journal);
  // The text's own line ends: each line is written as it is.
  size_t at = 0;
  while (at < text.size()) {
    const size_t end = text.find("\r\n", at);
    draft.WriteLine(std::string_view(text).substr(at, end - at));
    at = end + 2;
  }
  // Closed before the lines are given out: the batch that runs them moves this file, which has to
  // be complete by then.
  draft.Close();
  // Whole under its work name in the settings folder first; the rename in
  // that folder then gives it its name in one step.
  return {
      batch::MakeFolderLine(kSettingsFolder),
      batch::ReplacingMoveLine(work_files::kJournalDraft, InSettings(work_files::kJournalWork)),
      batch::ReplacingMoveLine(InSettings(work_files::kJournalWork),
                               InSettings(work_files::kJournal)),
  };
}

// The mark lands behind the closing line, where ParseJournal no longer reads. Number 2 gives "已完成第
// 2 个字体的移动".
std::string JournalMarkLine(size_t number) {
  return batch::AppendEchoLine((Mark() + std::to_string(number) + Gbk(u8" 个字体的移动")).Str(),
                               InSettings(work_files::kJournal));
}

std::string JournalRemovalLine() {
  return batch::QuietDeleteLine({InSettings(work_files::kJournal)});
}

std::string JournalCopyLine() {
  return batch::CopyWhenThereLine(InSettings(work_files::kJournal), work_files::kJournalCopy);
}

// Looks first for the work name in `to`, then for the one in `from`, then at the final names: a
// file under a work name shows that the move was still under way. It only builds lines; the caller
// runs them.
Settling SettleMove(const PlannedMove& move, const MoveState& state, bool finish) {
  Settling settling;
  const bool user_file = move.from.empty();
  const bool registry = move.registry != PlannedMove::Registry::kNone;
  if (state.target == Presence::kUnknown || state.work == Presence::kUnknown ||
      (!user_file && (state.source == Presence::kUnknown || state.back == Presence::kUnknown)) ||
      (registry && state.value.kind == batch::RegistryValue::Kind::kUnknown)) {
    // The kind is still kUnknown and there are no lines, so one unsure answer leaves the move
    // alone. Source and way back do not count for a user's file, nor the value when the registry
    // has no part.
    return settling;
  }
  const auto there = [](Presence presence) { return presence == Presence::kPresent; };
  std::vector<std::string>& lines = settling.lines;
  bool arrived = false;
  if (user_file) {
    // A copy is whole only once it took its name: one under the work name
    // goes, the user's file being where it was.
    if (there(state.work)) lines.push_back(batch::DeleteInLine(move.to, move.work, "nul"));
    arrived = there(state.target);
  } else if (there(state.work)) {
    if (there(state.source)) {
      // The move was cut while it copied: the font is still where it was.
      lines.push_back(batch::DeleteInLine(move.to, move.work, "nul"));
    } else if (!there(state.target) && finish) {
      lines.push_back(batch::RenameInLine(move.to, move.work, move.name, "nul"));
      arrived = true;
    } else if (!there(state.back)) {
      // Its name was taken there: it goes back where it was.
      batch::Placement back;
      // The way back goes through a work name in `from`, so a font cut here is found by the branch
      // for `back` at another recovery. With `finish` false a font comes this way even when its
      // name in `to` is free.
      back.source = QuotedPath(move.to, move.work);
      back.folder = move.from;
      back.name = move.name;
      back.work = move.back;
      lines.push_back(batch::PlacementLine(back, "nul"));
    } else {
      lines.clear();
      return settling;
    }
  } else if (there(state.back)) {
    // On its way back, under the second work name.
    if (there(state.source)) return settling;
    lines.push_back(batch::RenameInLine(move.from, move.back, move.name, "nul"));
  } else if (there(state.target) && !there(state.source)) {
    // A font seen at both ends does not come here: with its source name still there it falls
    // through and counts as undone.
    arrived = true;
  } else if (!there(state.source)) {
    // Under none of the names the record gives: nothing is touched.
    settling.kind = Settling::Kind::kUndone;
    return settling;
  }
  // Needs `arrived` as the lines above will leave the font, not as the checks found it: after the
  // rename into `name` a kRemove value has to go, after a way back it has to be there.
  SettleRegistry(move, state.value, arrived, &lines);
  settling.kind = arrived ? Settling::Kind::kDone : Settling::Kind::kUndone;
  return settling;
}

std::vector<Settling> SettleMoves(CommandRunner& runner, const std::vector<PlannedMove>& moves,
                                  bool finish) {
  // One batch asks for every name the moves give and every value.
  std::vector<std::string> lines;
  Checks checks(runner.work_names());
  struct Asked {
    CheckAnswer source, target, work, back;
    size_t value = 0;
  };
  std::vector<Asked> asked;
  std::vector<std::string> values;
  std::string key;
  for (const PlannedMove& move : moves) {
    Asked each;
    if (!move.from.empty()) {
      each.source = checks.Ask(move.from, move.name, &lines);
      each.back = checks.Ask(move.from, move.back, &lines);
    }
    each.target = checks.Ask(move.to, move.name, &lines);
    each.work = checks.Ask(move.to, move.work, &lines);
    if (move.registry != PlannedMove::Registry::kNone) {
      // Moves without a registry part add no value, so this index can differ from the move's own:
      // with kNone, kRemove, kRemove the last move has index 1.
      each.value = values.size();
      values.push_back(move.value);
      // The query below takes a single key, so the moves that have a value must share it.
      key = move.key;
    }
    asked.push_back(each);
  }
  if (!values.empty()) {
    for (std::string& line : batch::QueryLines(key, values)) lines.push_back(std::move(line));
  }
  std::vector<Settling> settled;
  if (!lines.empty()) runner.RunBatchLines(lines);
  const CheckAnswers found = checks.Read();
  const std::vector<batch::RegistryValue> answers = batch::ReadQueryAnswerFile(values);
  for (size_t i = 0; i < moves.size(); ++i) {
    const PlannedMove& move = moves[i];
    MoveState state;
    // Nothing was asked about the source of a user's file, so its answer slots must not be used as
    // an index. The fixed values say that the file is where it was and has no way back.
    state.source = move.from.empty() ? Presence::kPresent : found[asked[i].source].presence;
    state.back = move.from.empty() ? Presence::kAbsent : found[asked[i].back].presence;
    state.target = found[asked[i].target].presence;
    state.work = found[asked[i].work].presence;
    if (move.registry != PlannedMove::Registry::kNone) state.value = answers[asked[i].value];
    settled.push_back(SettleMove(move, state, finish));
  }
  return settled;
}

ShortText RecoverLeftJournal(CommandRunner& runner) {
  if (platform::KindOfName(work_files::kJournalCopy) != platform::NameKind::kRegularFile) {
    return {};
  }
  const std::string text = work_files::ReadText(work_files::kJournalCopy);
  const std::vector<std::string> work_files_here = {work_files::kJournalCopy, work_files::kChecks,
                                                    work_files::kRegistryAnswer};
  const std::optional<Journal> journal = ParseJournal(text);
  if (!journal) {
    // Not a record of this program's: it stays for the user to see.
    runner.RunCommandLine(batch::DeleteLine({work_files::kJournalCopy}));
    return {};
  }
  // A record with a move that could not be told stays for the next start.
  std::vector<Settling> settled = SettleMoves(runner, journal->moves, true);
  std::vector<std::string> last;
  int done = 0, undone = 0, unknown = 0;
  for (Settling& settling : settled) {
    for (std::string& line : settling.lines) last.push_back(std::move(line));
    switch (settling.kind) {
      case Settling::Kind::kDone:
        ++done;
        break;
      case Settling::Kind::kUndone:
        ++undone;
        break;
      case Settling::Kind::kUnknown:
        ++unknown;
        break;
    }
  }
  // Behind the settling lines: a batch cut before this point leaves the record, and the next start
  // checks its moves afresh. One unknown move keeps the whole record, the settled moves with it.
  if (unknown == 0) last.push_back(JournalRemovalLine());
  last.push_back(batch::QuietDeleteLine(work_files_here));
  runner.RunBatchLines(last);

  ShortText line = Gbk(u8"上次未完成的操作已处理：");
  line = line + Gbk(u8"完成 ") + std::to_string(done) + Gbk(u8" 个字体的移动，撤销 ") +
         std::to_string(undone) + Gbk(u8" 个");
  if (unknown > 0) {
    line = line + Gbk(u8"，") + std::to_string(unknown) + Gbk(u8" 个无法确定，下次启动时再试");
  }
  return line + Gbk(u8"。");
}

}  // namespace glyphdesk
