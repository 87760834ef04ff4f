#include "operations/font_moves.h"

#include <optional>
#include <string>

#include "common/folders.h"
#include "common/text_file.h"
#include "common/work_files.h"
#include "inventory/presence_check.h"
#include "operations/refusal_reasons.h"
#include "platform/files.h"
#include "services/command_runner.h"
#include "services/screen_text.h"

namespace glyphdesk {

namespace {

ShortText UnsafeNameReason() {
  return Gbk(u8"文件名含有不能写入命令的字符。");
}
ShortText NotWholeMoveReason() {
  return Gbk(u8"文件没有完整移动。");
}
ShortText NotWholeCopyReason() {
  return Gbk(u8"文件没有完整复制。");
}
ShortText KeptCopyPresentReason() {
  return Gbk(u8"备份文件夹中已有同名文件，两个都保留。");
}
ShortText LeftUnderWorkNameReason(const std::string& work) {
  return Gbk(u8"文件没有取回原名，现名为 ") + work;
}

/// Why a move of `name` is not even tried, if it is not.
std::optional<ShortText> RefusalOf(std::string_view name) {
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

/// The first line of the messages file that is not empty.
ShortText FirstMessage() {
  if (platform::KindOfName(work_files::kMessages) != platform::NameKind::kRegularFile) return {};
  TextFile messages;
  messages.Reset(work_files::kMessages);
  ShortText line;
  while (line.Empty() && !messages.Eof()) line = messages.ReadLine();
  messages.Close();
  return line;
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
      break;
  }
  return CannotTellReason();
}

/// One font put from one folder (or path) into another under its name.
struct Transfer {
  std::string source;                    ///< the operand of the file where it is
  std::string_view from;                 ///< the folder it is in; empty for a path of the user's
  std::string_view path;                 ///< that path, when `from` is empty
  std::string_view to;                   ///< the folder it goes into
  std::string_view name;                 ///< its name, the same in both
  bool copy = false;                     ///< copied (added) rather than moved
  ShortText taken;                       ///< the reason when `to` holds the name already
  std::vector<std::string> first_lines;  ///< run before the checks, such as md
  MoveHooks* hooks = nullptr;            ///< the caller's part, if any
};

/// The lines that take away the work file `work` that the transfer left in
/// its destination, in the way that keeps the font: a copy of a file that
/// is still where it was is deleted; a moved font goes back to its folder
/// under its name, through a work name there too. Nothing, when the checks
/// cannot say which it is: the file then stays under the work name.
bool AppendTidyLines(const Transfer& transfer, Presence source, const std::string& work,
                     std::vector<std::string>* lines) {
  const std::string left = QuotedPath(transfer.to, work);
  if (transfer.copy || source == Presence::kPresent) {
    lines->push_back("del " + left + " 2>>" + work_files::kMessages);
    return true;
  }
  if (source != Presence::kAbsent) return false;
  for (std::string& line : PlacementLines(left, transfer.from, transfer.name,
                                          work_files::NewWorkName(), transfer.copy)) {
    lines->push_back(std::move(line));
  }
  return true;
}

MoveOutcome Carry(const Transfer& transfer) {
  MoveOutcome outcome;
  // First run: the checks of both ends.
  std::vector<std::string> lines = transfer.first_lines;
  Checks before;
  const size_t source_at = transfer.from.empty()
                               ? before.AskPath(transfer.path, transfer.name, &lines)
                               : before.Ask(transfer.from, transfer.name, &lines);
  const size_t target_at = before.Ask(transfer.to, transfer.name, &lines);
  MoveHooks* const hooks = transfer.hooks;
  if (hooks) hooks->AddCheckLines(&lines);
  RunBatchLines(lines);
  const std::vector<FileCheck> found = before.Read();
  std::optional<ShortText> refusal = SourceRefusal(found[source_at]);
  if (!refusal) refusal = DestinationRefusal(found[target_at], transfer.taken);
  const ShortText size = found[source_at].size;
  std::vector<std::string> placed_lines, after_lines;
  if (!refusal && hooks) refusal = hooks->Prepare(&placed_lines, &after_lines);

  if (!refusal) {
    // Second run: the font goes under a work name, takes its own, and both
    // ends are checked again.
    const std::string work = work_files::NewWorkName();
    lines = PlacementLines(transfer.source, transfer.to, transfer.name, work, transfer.copy);
    if (!placed_lines.empty()) {
      // The caller's lines run only once the font has its name: a file made
      // by the same line as the "ren" tells them so, removed beforehand so
      // that one left by an earlier run cannot.
      const std::string flag = hooks->WorkFile();
      lines.back() += " && echo placed>" + flag;
      lines.insert(lines.begin(), "del " + flag + " 2>nul");
      for (const std::string& line : placed_lines) lines.push_back("if exist " + flag + " " + line);
    }
    Checks after;
    const size_t placed_at = after.AskStatus(&lines);
    const size_t arrived_at = after.Ask(transfer.to, transfer.name, &lines);
    const size_t work_at = after.Ask(transfer.to, work, &lines);
    const size_t left_at =
        transfer.from.empty() ? 0 : after.Ask(transfer.from, transfer.name, &lines);
    for (std::string& line : after_lines) lines.push_back(std::move(line));
    RunBatchLines(lines);
    const std::vector<FileCheck> now = after.Read();
    const ShortText message = FirstMessage();
    const bool placed = now[placed_at].status == "0";
    const FileCheck& arrival = now[arrived_at];
    const bool arrived = arrival.presence == Presence::kPresent && arrival.size == size &&
                         arrival.listed_name == transfer.name;
    // Another letter case of the name left behind is another file.
    const FileCheck& left = now[left_at];
    const bool source_gone =
        transfer.copy || left.presence == Presence::kAbsent ||
        (left.presence == Presence::kPresent && left.listed_name != transfer.name);
    outcome.moved = placed && arrived && source_gone;
    lines.clear();
    if (!outcome.moved) {
      const ShortText not_whole = transfer.copy ? NotWholeCopyReason() : NotWholeMoveReason();
      outcome.reason = message.Empty() ? not_whole : message;
      const Presence source = transfer.copy ? Presence::kPresent
                              : source_gone ? Presence::kAbsent
                                            : left.presence;
      if (now[work_at].presence == Presence::kPresent) {
        // The work file is the program's own: it goes, and the font stays.
        if (!AppendTidyLines(transfer, source, work, &lines)) {
          outcome.reason = LeftUnderWorkNameReason(work);
        }
      } else if (now[work_at].presence != Presence::kAbsent) {
        outcome.reason = CannotTellReason();
      } else if (placed && transfer.copy && now[arrived_at].presence == Presence::kPresent) {
        // The copy took the name but is not whole: what arrived in part is
        // no font, and it is this copy's own file.
        lines.push_back("del " + QuotedPath(transfer.to, transfer.name) + " 2>>" +
                        work_files::kMessages);
        outcome.reason = not_whole;
      }
    }
    if (hooks) hooks->Settle(placed, &outcome, &lines);
    if (!lines.empty()) RunBatchLines(lines);
  } else {
    outcome.reason = *refusal;
  }
  std::string del = std::string("del ") + work_files::kChecks + " " + work_files::kMessages;
  if (hooks && *hooks->WorkFile()) del += std::string(" ") + hooks->WorkFile();
  RunCommandLine(del);
  return outcome;
}

ShortText OutcomeLine(std::string_view name, const MoveOutcome& outcome, std::u8string_view done,
                      std::u8string_view not_done) {
  const ShortText after = outcome.moved ? Gbk(done) : Gbk(not_done) + outcome.reason;
  return FittedAround(Gbk(u8"字体 "), name, after, kRowWidth);
}

/// The line that makes `folder` (and the folders above it) when it is
/// missing.
std::string MakeFolderLine(const std::string& folder) {
  // The backslash behind the folder tests for a folder, not a file.
  return "if not exist \"" + folder + "\\\" md \"" + folder + "\"";
}

/// The lines that make the settings folder and the backup folder of
/// `scope` in it, each only when it is missing.
std::vector<std::string> BackupFolderLines(const FontScope& scope) {
  const std::string settings(kSettingsFolder);
  std::vector<std::string> lines;
  for (const std::string& folder :
       {settings.substr(0, settings.rfind('\\')), settings, std::string(kBackupFolder)}) {
    lines.push_back(MakeFolderLine(folder));
  }
  if (scope.backup_folder != std::string_view(kBackupFolder)) {
    lines.push_back(MakeFolderLine(scope.backup_folder));
  }
  return lines;
}

/// The lines that make the fonts folder of `scope` when it can be missing:
/// the user's is made with the first font put into it.
std::vector<std::string> FontsFolderLines(const FontScope& scope) {
  if (!scope.IsUser()) return {};
  return {MakeFolderLine(scope.fonts_folder)};
}

}  // namespace

void MoveHooks::AddCheckLines(std::vector<std::string>*) {}

std::optional<ShortText> MoveHooks::Prepare(std::vector<std::string>*, std::vector<std::string>*) {
  return std::nullopt;
}

void MoveHooks::Settle(bool, MoveOutcome*, std::vector<std::string>*) {}

const char* MoveHooks::WorkFile() const {
  return "";
}

std::vector<std::string> PlacementLines(const std::string& source, std::string_view folder,
                                        std::string_view name, const std::string& work, bool copy,
                                        std::string_view messages) {
  const std::string into = QuotedPath(folder, work);
  const std::string to_messages = " 2>>" + std::string(messages);
  // "ren" gives the work file the font's name and refuses a name that is
  // taken; it runs only once the copy or move has ended well.
  return {std::string(copy ? "copy " : "move ") + source + " " + into + " >nul" + to_messages +
          " && ren " + into + " " + QuotedOperand(name) + to_messages};
}

MoveOutcome DeleteFont(std::string_view name, MoveHooks* hooks, const FontScope& scope) {
  if (std::optional<ShortText> refusal = RefusalOf(name)) return {false, *refusal};
  Transfer transfer;
  transfer.source = QuotedPath(scope.fonts_folder, name);
  transfer.from = scope.fonts_folder;
  transfer.to = scope.backup_folder;
  transfer.name = name;
  transfer.taken = KeptCopyPresentReason();
  transfer.first_lines = BackupFolderLines(scope);
  transfer.hooks = hooks;
  return Carry(transfer);
}

MoveOutcome RestoreFont(std::string_view name, MoveHooks* hooks, const FontScope& scope) {
  if (std::optional<ShortText> refusal = RefusalOf(name)) return {false, *refusal};
  Transfer transfer;
  transfer.source = QuotedPath(scope.backup_folder, name);
  transfer.from = scope.backup_folder;
  transfer.to = scope.fonts_folder;
  transfer.name = name;
  transfer.taken = AlreadyPresentReason(scope);
  transfer.first_lines = FontsFolderLines(scope);
  transfer.hooks = hooks;
  return Carry(transfer);
}

MoveOutcome AddFontFile(std::string_view path, std::string_view name, std::string_view progress,
                        MoveHooks* hooks, const FontScope& scope) {
  Transfer transfer;
  transfer.source = QuotedOperand(path);
  transfer.path = path;
  transfer.to = scope.fonts_folder;
  transfer.name = name;
  transfer.copy = true;
  transfer.taken = AlreadyPresentReason(scope);
  transfer.first_lines = FontsFolderLines(scope);
  if (!progress.empty()) transfer.first_lines.push_back("echo " + std::string(progress));
  transfer.hooks = hooks;
  return Carry(transfer);
}

RestoreAllOutcome RestoreAllFonts(
    const std::vector<std::string>& names,
    const std::function<void(const std::vector<size_t>& moved, std::vector<std::string>* lines)>&
        after_moves,
    const FontScope& scope) {
  const std::string_view fonts_folder = scope.fonts_folder;
  const std::string_view backup_folder = scope.backup_folder;
  RestoreAllOutcome outcome;
  const auto not_moved = [&outcome](std::string_view name, const ShortText& reason) {
    outcome.failed_lines.push_back(RestoringLine(name, {false, reason}));
  };
  const size_t count = names.size();
  // The progress line comes about every 20 fonts: several times a second.
  constexpr size_t kProgressEvery = 20;
  struct Try {
    size_t index;
    std::string work, back_work;
    size_t placed_at, there_at, was_at, back_at, work_at;
  };
  std::vector<Try> tries;
  std::vector<std::string> lines;
  Checks checks;
  // Each move's messages go into the checks file ahead of its status, so
  // that every font that did not move has its own reason. A status of
  // success counts only with the font under its name in the fonts folder
  // (an interpreter may give success for a move of a file that is not
  // there). A font that did not take its name (it was taken) stands in the
  // fonts folder under its work name: the lines right behind its move put
  // it back into the backup folder under its own name, through a work name
  // there, before the next font moves. They do nothing after a move that
  // ended well, since the work name is gone then.
  lines = FontsFolderLines(scope);
  checks.Open(&lines);
  for (size_t i = 0; i < count; ++i) {
    const std::string& name = names[i];
    if (std::optional<ShortText> refusal = RefusalOf(name)) {
      not_moved(name, *refusal);
      continue;
    }
    if (i % kProgressEvery == 0 || i + 1 == count) {
      lines.push_back(
          "echo " +
          (Gbk(u8"正在恢复 ") + std::to_string(i + 1) + "/" + std::to_string(count)).Str());
    }
    Try next{i, work_files::NewWorkName(), work_files::NewWorkName(), 0, 0, 0, 0, 0};
    for (std::string& line : PlacementLines(QuotedPath(backup_folder, name), fonts_folder, name,
                                            next.work, false, work_files::kChecks)) {
      lines.push_back(std::move(line));
    }
    next.placed_at = checks.AskStatus(&lines);
    next.there_at = checks.AskExists(QuotedPath(fonts_folder, name), &lines);
    const std::string left = QuotedPath(fonts_folder, next.work);
    next.was_at = checks.AskExists(left, &lines);
    for (std::string& line :
         PlacementLines(left, backup_folder, name, next.back_work, false, work_files::kChecks)) {
      // "if" takes the rest of the line, the ren behind "&&" included.
      lines.push_back("if exist " + left + " " + line);
    }
    next.back_at = checks.AskStatus(&lines);
    // Asked of the fonts folder, which gains the fonts: a question of a
    // name that is not there costs less in a folder that is not losing
    // them at the same time.
    next.work_at = checks.AskExists(left, &lines);
    tries.push_back(std::move(next));
  }
  if (tries.empty()) return outcome;
  RunBatchLines(lines);
  const std::vector<FileCheck> found = checks.Read();

  std::vector<size_t> moved;
  // The fonts whose answers were cut (the interpreter ended part way): each
  // may stand anywhere between its move and its way back. A batch of their
  // own, run only then, puts back those left under a work name in the fonts
  // folder.
  std::vector<const Try*> cut;
  for (const Try& each : tries) {
    const std::string& name = names[each.index];
    const FileCheck& placed = found[each.placed_at];
    const auto answer = [&found](size_t at) -> const std::string& { return found[at].status; };
    if (answer(each.placed_at) == "0" && answer(each.there_at) == "1") {
      ++outcome.moved;
      moved.push_back(each.index);
    } else if (placed.status.empty() || answer(each.there_at).empty() ||
               answer(each.was_at).empty() || answer(each.back_at).empty() ||
               answer(each.work_at).empty()) {
      cut.push_back(&each);
    } else if (answer(each.was_at) == "0") {
      // The move itself did not happen: the font is where it was.
      not_moved(name, placed.said.empty() ? NotWholeMoveReason() : ShortText(placed.said));
    } else if (answer(each.back_at) == "0") {
      // Back in the backup folder: the name was taken.
      ++outcome.taken;
      outcome.failed_lines.push_back(RestoringLine(name, {false, AlreadyPresentReason(scope)}));
    } else {
      ++outcome.stuck;
      // Where the way back stopped: still in the fonts folder, or in the
      // backup folder under the second work name.
      const std::string& work = answer(each.work_at) == "1" ? each.work : each.back_work;
      outcome.failed_lines.push_back(RestoringLine(name, {false, LeftUnderWorkNameReason(work)}));
    }
  }
  if (!cut.empty()) {
    struct Return {
      const Try* from;
      std::string back_work;
      size_t was_at, status_at, back_work_at, first_back_work_at;
    };
    std::vector<Return> returns;
    lines.clear();
    Checks back_checks;
    back_checks.Open(&lines);
    for (const Try* each : cut) {
      const std::string left = QuotedPath(fonts_folder, each->work);
      // A fresh work name: the first one may hold part of a way back.
      Return back{each, work_files::NewWorkName(), 0, 0, 0, 0};
      back.was_at = back_checks.AskExists(left, &lines);
      for (std::string& line : PlacementLines(left, backup_folder, names[each->index],
                                              back.back_work, false, work_files::kChecks)) {
        lines.push_back("if exist " + left + " " + line);
      }
      back.status_at = back_checks.AskStatus(&lines);
      back.back_work_at = back_checks.AskExists(QuotedPath(backup_folder, back.back_work), &lines);
      back.first_back_work_at =
          back_checks.AskExists(QuotedPath(backup_folder, each->back_work), &lines);
      returns.push_back(std::move(back));
    }
    RunBatchLines(lines);
    const std::vector<FileCheck> back = back_checks.Read();
    for (const Return& each : returns) {
      const std::string& name = names[each.from->index];
      const FileCheck& placed = found[each.from->placed_at];
      if (back[each.was_at].status == "0" && back[each.first_back_work_at].status == "0") {
        // The font is where it was, or the move's answer is all that is
        // missing.
        not_moved(name, placed.status.empty() ? CannotTellReason()
                        : placed.said.empty() ? NotWholeMoveReason()
                                              : ShortText(placed.said));
      } else if (back[each.was_at].status == "1" && back[each.status_at].status == "0") {
        // Back in the backup folder; whether the name was taken is not known.
        not_moved(name, CannotTellReason());
      } else {
        ++outcome.stuck;
        const std::string& work = back[each.back_work_at].status == "1" ? each.back_work
                                  : back[each.first_back_work_at].status == "1"
                                      ? each.from->back_work
                                      : each.from->work;
        outcome.failed_lines.push_back(RestoringLine(name, {false, LeftUnderWorkNameReason(work)}));
      }
    }
  }
  lines.clear();
  if (after_moves) after_moves(moved, &lines);
  lines.push_back(std::string("del ") + work_files::kChecks);
  RunBatchLines(lines);
  return outcome;
}

ShortText RestoreAllLine(const RestoreAllOutcome& outcome) {
  const auto failed = static_cast<int32_t>(outcome.failed_lines.size());
  ShortText line = Gbk(u8"已恢复 ") + std::to_string(outcome.moved) + Gbk(u8" 个字体");
  if (failed == 0) return line + Gbk(u8"。");
  // How many for each reason; each font's own line gives the message.
  const std::pair<int32_t, std::u8string_view> reasons[] = {
      {outcome.taken, u8" 个字体库中已有同名文件"},
      {outcome.stuck, u8" 个留在临时名下"},
      {failed - outcome.taken - outcome.stuck, u8" 个没能移动"},
  };
  line = line + Gbk(u8"，") + std::to_string(failed) + Gbk(u8" 个没有恢复");
  std::u8string_view between = u8"：";
  for (const auto& [number, why] : reasons) {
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

ShortText DeletionLine(std::string_view name, const MoveOutcome& outcome) {
  return OutcomeLine(name, outcome, u8" 删除成功！", u8" 没有删除：");
}

ShortText RestoringLine(std::string_view name, const MoveOutcome& outcome) {
  return OutcomeLine(name, outcome, u8" 恢复成功！", u8" 没有恢复：");
}

}  // namespace glyphdesk
