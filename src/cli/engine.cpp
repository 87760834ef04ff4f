// The one file through which the command line reaches the actions: it asks
// the same checks and calls the same moves and registration as the screens.
#include "cli/engine.h"

#include <algorithm>
#include <set>
#include <vector>

#include "batch/checks.h"
#include "batch/command_runner.h"
#include "batch/lines.h"
#include "batch/registry_lines.h"
#include "batch/work_files.h"
#include "common/folders.h"
#include "common/runtime_error.h"
#include "common/short_text.h"
#include "host/gbk_rules.h"
#include "inventory/catalogue.h"
#include "inventory/font_report.h"
#include "inventory/font_table.h"
#include "moves/font_change.h"
#include "moves/font_moves.h"
#include "moves/font_registration.h"
#include "moves/path_rules.h"
#include "moves/refusal_reasons.h"
#include "platform/files.h"
#include "platform/font_files.h"
#include "program/startup.h"
#include "screens/add_screen.h"
#include "screens/scope_choice.h"

namespace glyphdesk::cli {

namespace {

/// Whether the run may change the fonts of its scope.
bool MayChangeFonts(const FontScope& scope) {
  return (scope.IsUser() ? platform::UserFontsAccess() : platform::SystemFontsAccess()) ==
         platform::FontsAccess::kGranted;
}

std::string Text(std::u8string_view utf8) {
  return Gbk(utf8).Str();
}

/// The rules a path given to `add` is held to, in the order they are tried.
/// A path longer than 259 bytes is refused: Windows takes no longer one (260
/// with its closing zero) for a file the commands copy.
const PathRules& GivenPathRules() {
  static const PathRules kRules = {
      {PathRule::kNamesAFile, PathRule::kNoControlByte, PathRule::kNoQuote, PathRule::kNoWildcard,
       PathRule::kNoBackslashOnPosix, PathRule::kNameFits, PathRule::kFitsLength},
      259,
      Gbk(u8"路径过长。"),
  };
  return kRules;
}

/// Why a name given to `delete` or `restore` is not even tried: it must be
/// the name of a file in the folder, not a path. The moves refuse the rest
/// (control bytes, quotes, wildcards, a name too long).
std::optional<std::string> NameRefusal(std::string_view name) {
  if (name.empty()) return FileNotFoundReason().Str();
  for (size_t i = 0; i < name.size(); i += gbk::CharLength(name, i)) {
    if (name[i] == '\\' || name[i] == '/' || name[i] == ':') {
      return Text(u8"不是字体文件名：请给出字体在系统字体库中的文件名。");
    }
  }
  return std::nullopt;
}

/// Whether two closed files of the current directory hold the same bytes;
/// false when either cannot be read.
bool SameBytes(const std::string& first, const std::string& second) {
  platform::FileHandle a, b;
  if (platform::OpenForReading(first, &a) != 0) return false;
  if (platform::OpenForReading(second, &b) != 0) {
    platform::CloseFile(a);
    return false;
  }
  bool same = true;
  std::vector<char> left(1 << 16), right(1 << 16);
  for (;;) {
    size_t got_a = 0, got_b = 0;
    if (platform::ReadFile(a, left.data(), left.size(), &got_a) != 0) same = false;
    // Read b to the same length: a read may give fewer bytes than asked.
    while (same && got_b < got_a) {
      size_t got = 0;
      if (platform::ReadFile(b, right.data() + got_b, got_a - got_b, &got) != 0 || got == 0) {
        same = false;
        break;
      }
      got_b += got;
    }
    if (!same || got_a == 0) {
      if (same) {
        size_t more = 0;  // b must end there too
        same = platform::ReadFile(b, right.data(), 1, &more) == 0 && more == 0;
      }
      break;
    }
    if (std::string_view(left.data(), got_a) != std::string_view(right.data(), got_b)) {
      same = false;
      break;
    }
  }
  platform::CloseFile(a);
  platform::CloseFile(b);
  return same;
}

/// How a name stands in the fonts folder and in the other place of an
/// action (the backup folder, or the path a font is added from).
struct Standing {
  FileCheck installed;
  FileCheck other;
  bool same_bytes = false;  ///< both files, with the same bytes (when asked)
  bool Unknown() const {
    return installed.presence == Presence::kUnknown || other.presence == Presence::kUnknown;
  }
};

/// Asks both in one batch; with `compare`, when both are files of one size,
/// a second batch copies them into the current directory, where their bytes
/// are compared.
Standing Look(CommandRunner& runner, std::string_view name, std::string_view other_folder,
              std::string_view path, bool compare, const FontScope& scope) {
  std::vector<std::string> lines;
  Checks checks(runner.work_names());
  const CheckAnswer installed_at = checks.Ask(scope.fonts_folder, name, &lines);
  const CheckAnswer other_at = other_folder.empty() ? checks.AskPath(path, name, &lines)
                                                    : checks.Ask(other_folder, name, &lines);
  runner.RunBatchLines(lines);
  const CheckAnswers found = checks.Read();
  platform::RemoveFile(work_files::kChecks);
  Standing standing{found[installed_at], found[other_at]};
  if (!compare || standing.installed.presence != Presence::kPresent ||
      standing.other.presence != Presence::kPresent ||
      standing.installed.size.View() != standing.other.size.View()) {
    return standing;
  }
  const std::string installed_copy = runner.work_names().Next();
  const std::string other_copy = runner.work_names().Next();
  const std::string other_operand =
      other_folder.empty() ? QuotedOperand(path) : QuotedPath(other_folder, name);
  runner.RunBatchLines({batch::QuietCopyLine(QuotedPath(scope.fonts_folder, name), installed_copy),
                        batch::QuietCopyLine(other_operand, other_copy)});
  standing.same_bytes = SameBytes(installed_copy, other_copy);
  platform::RemoveFile(installed_copy);
  platform::RemoveFile(other_copy);
  return standing;
}

ItemOutcome Refused(std::string_view name, std::string reason, bool undetermined = false) {
  return {std::string(name), Result::kRefused, std::move(reason), undetermined};
}

ItemOutcome CannotTell(std::string_view name) {
  return Refused(name, CannotTellReason().Str(), true);
}

/// The outcome of one of the moves. One refused where the program may not
/// change the fonts folder or the key could not be carried out here at all.
ItemOutcome Moved(std::string_view name, const MoveOutcome& move, Result done,
                  const FontScope& scope) {
  if (move.moved) return {std::string(name), done, "", false};
  return Refused(name, move.reason.Str(),
                 move.reason.View() == CannotTellReason().View() || !MayChangeFonts(scope));
}

std::vector<std::string> Names(const FontTable& table) {
  std::vector<std::string> names;
  for (int32_t code = 1; code <= table.count; ++code) names.emplace_back(table.Name(code));
  return names;
}

/// The names `folder` holds, listed into `table`, their letter case folded
/// as Windows folds it.
std::set<std::string> FoldedNames(CommandRunner& runner, FontTable& table, Folder folder,
                                  const FontScope& scope) {
  ListIntoFontTable(runner, table, SortOrder::kUnsorted, Report::kPlain, folder, scope);
  std::set<std::string> names;
  for (const std::string& name : Names(table)) names.insert(gbk::FoldCase(name));
  return names;
}

/// The reason in a row-1 line of a font not restored ("字体 NAME 没有恢复：
/// REASON"), or the whole line when it is not of that font.
std::string ReasonInLine(std::string_view line, std::string_view name) {
  const std::string head = Text(u8"字体 ") + std::string(name) + Text(u8" 没有恢复：");
  if (line.substr(0, head.size()) == head) return std::string(line.substr(head.size()));
  return std::string(line);
}

}  // namespace

const FontScope& BeginEngineRun(CommandRunner& runner) {
  if (const std::optional<std::string> foreign = work_files::ForeignName()) {
    throw RunFailure(platform::win_error::kAccessDenied,
                     (Gbk(u8"当前目录中的 ") + *foreign +
                      Gbk(u8" 不是普通文件（可能是链接或文件夹），本程序不会写入或删除它。"))
                         .Str());
  }
#if defined(_WIN32)
  // cmd.exe reads a batch file in the console's code page; the names in
  // them are GBK. The console's own is put back when the program ends.
  runner.RunCommandLine(batch::QuietCodePageLine(936));
#else
  (void)runner;  // the stand-in reads GBK as it is
#endif
  return FontScopeOfRun();
}

DeletionMode StoredDeletionMode(CommandRunner& runner) {
  const StoredMarkers markers = FindMarkers(runner);
  if (markers.permanent_deletion == markers.recoverable_deletion) return DeletionMode::kNotSet;
  return markers.permanent_deletion ? DeletionMode::kPermanent : DeletionMode::kRecoverable;
}

ItemOutcome AddFontAt(CommandRunner& runner, std::string_view path, const FontScope& scope) {
  const std::string name = FileNameOf(path);
  if (std::optional<ShortText> refusal = PathRefusal(path, name, GivenPathRules())) {
    return Refused(name, refusal->Str());
  }
  const Standing standing = Look(runner, name, "", path, true, scope);
  if (standing.Unknown()) return CannotTell(name);
  if (standing.other.presence == Presence::kAbsent)
    return Refused(name, FileNotFoundReason().Str());
  if (standing.other.presence == Presence::kFolder) return Refused(name, NotAFileReason().Str());
  if (standing.installed.presence != Presence::kAbsent) {
    if (standing.same_bytes) return {name, Result::kUnchanged, "", false};
    return Refused(name, AlreadyPresentReason(scope).Str());
  }
  return Moved(name, AddRegisteredFont(runner, path, name, "", scope), Result::kAdded, scope);
}

void AnnounceAddedFonts() {
  AnnounceFontChanges();
}

ItemOutcome DeleteInstalledFont(CommandRunner& runner, std::string_view name,
                                const FontScope& scope) {
  if (std::optional<std::string> refusal = NameRefusal(name)) return Refused(name, *refusal);
  const Standing standing = Look(runner, name, scope.backup_folder, "", false, scope);
  if (standing.Unknown()) return CannotTell(name);
  switch (standing.installed.presence) {
    case Presence::kPresent:
      return Moved(name, DeleteRegisteredFont(runner, name, scope), Result::kDeleted, scope);
    case Presence::kFolder:
      return Refused(name, NotAFileReason().Str());
    case Presence::kAbsent:
    case Presence::kUnknown:
      break;
  }
  if (standing.other.presence == Presence::kPresent) {
    return {std::string(name), Result::kUnchanged, "", false};
  }
  return Refused(name, FileNotFoundReason().Str());
}

ItemOutcome RestoreKeptFont(CommandRunner& runner, std::string_view name, const FontScope& scope) {
  if (std::optional<std::string> refusal = NameRefusal(name)) return Refused(name, *refusal);
  const Standing standing = Look(runner, name, scope.backup_folder, "", true, scope);
  if (standing.Unknown()) return CannotTell(name);
  const Presence installed = standing.installed.presence;
  const Presence kept = standing.other.presence;
  if (installed == Presence::kPresent && (kept == Presence::kAbsent || standing.same_bytes)) {
    return {std::string(name), Result::kUnchanged, "", false};
  }
  if (installed != Presence::kAbsent) return Refused(name, AlreadyPresentReason(scope).Str());
  if (kept == Presence::kPresent) {
    return Moved(name, RestoreRegisteredFont(runner, name, scope), Result::kRestored, scope);
  }
  return Refused(name,
                 kept == Presence::kFolder ? NotAFileReason().Str() : FileNotFoundReason().Str());
}

std::vector<ItemOutcome> RestoreEveryKeptFont(CommandRunner& runner, const FontScope& scope) {
  FontTable table;
  ListIntoFontTable(runner, table, SortOrder::kNameAscending, Report::kPlain, Folder::kBackup,
                    scope);
  const std::vector<std::string> kept = Names(table);
  if (kept.empty()) return {};
  const std::set<std::string> installed = FoldedNames(runner, table, Folder::kFonts, scope);

  // A font whose name the fonts folder holds goes on its own, so that it is
  // told apart: the same bytes are unchanged, others stay kept. The rest
  // move together.
  std::vector<ItemOutcome> outcomes(kept.size());
  std::vector<std::string> together;
  std::vector<size_t> together_at;
  for (size_t i = 0; i < kept.size(); ++i) {
    if (installed.count(gbk::FoldCase(kept[i]))) {
      outcomes[i] = RestoreKeptFont(runner, kept[i], scope);
    } else {
      together.push_back(kept[i]);
      together_at.push_back(i);
    }
  }
  if (together.empty()) return outcomes;
  const RestoreAllOutcome all = RestoreAllRegisteredFonts(runner, together, scope);
  // Its registry answer is left for the screens' end of the run to remove;
  // this run ends here.
  if (platform::KindOfName(work_files::kRegistryAnswer) == platform::NameKind::kRegularFile) {
    platform::RemoveFile(work_files::kRegistryAnswer);
  }
  // A font with a line of its own was not restored, for the reason the line
  // gives (it may stand in the fonts folder without its value); any other
  // was when the fonts folder holds it now and the backup folder does not.
  const std::set<std::string> still_kept = FoldedNames(runner, table, Folder::kBackup, scope);
  const std::set<std::string> now_installed = FoldedNames(runner, table, Folder::kFonts, scope);
  for (size_t j = 0; j < together.size(); ++j) {
    const std::string& name = together[j];
    ItemOutcome& outcome = outcomes[together_at[j]];
    outcome = Refused(name, Text(u8"没有恢复。"));
    const auto line = std::find_if(
        all.failed_lines.begin(), all.failed_lines.end(), [&name](const ShortText& each) {
          return ReasonInLine(each.View(), name).size() < each.View().size();
        });
    if (line != all.failed_lines.end()) {
      outcome.reason = ReasonInLine(line->View(), name);
      outcome.undetermined = line->View().find(CannotTellReason().View()) != std::string::npos ||
                             !MayChangeFonts(scope);
    } else if (!still_kept.count(gbk::FoldCase(name)) && now_installed.count(gbk::FoldCase(name))) {
      outcome.result = Result::kRestored;
      outcome.reason.clear();
    }
  }
  return outcomes;
}

std::vector<ListedFont> ListInstalledFonts(CommandRunner& runner, SortOrder order,
                                           bool registration, const FontScope& scope) {
  FontTable table;
  ListIntoFontTable(runner, table, order, Report::kPlain, Folder::kFonts, scope);
  std::vector<ListedFont> fonts;
  fonts.reserve(static_cast<size_t>(table.count));
  for (int32_t code = 1; code <= table.count; ++code) {
    const FontRow row = table.Row(code);
    fonts.push_back({std::string(row.name), std::string(row.date.View()), std::string(row.size),
                     row.known_font ? CommonName(row.known_font).Str() : std::string(),
                     std::nullopt});
  }
  if (!registration || fonts.empty()) return fonts;
  // The value each file would be registered under, asked of the registry in
  // one batch; it names the file when its data is the file's name (its
  // path, for the user's fonts).
  const std::string folder = platform::ExpandPathVariables(scope.fonts_folder);
  std::vector<std::string> values;
  std::vector<size_t> value_of;
  for (size_t i = 0; i < fonts.size(); ++i) {
    if (folder.empty()) break;
    const std::optional<std::string> value = RegistryValueName(
        platform::ReadFontFile(folder + "\\" + fonts[i].name, platform::PathVariables::kLiteral));
    if (!value) continue;
    values.push_back(*value);
    value_of.push_back(i);
  }
  if (values.empty()) return fonts;
  runner.RunBatchLines(batch::QueryLines(scope.fonts_key, values));
  const std::vector<RegistryValue> answers = batch::ReadQueryAnswerFile(values);
  if (platform::KindOfName(work_files::kRegistryAnswer) == platform::NameKind::kRegularFile) {
    platform::RemoveFile(work_files::kRegistryAnswer);
  }
  for (size_t k = 0; k < values.size(); ++k) {
    ListedFont& font = fonts[value_of[k]];
    if (answers[k].kind == RegistryValue::Kind::kPresent &&
        gbk::SameIgnoringCase(answers[k].data, scope.ValueData(font.name))) {
      font.registered = values[k];
    }
  }
  return fonts;
}

}  // namespace glyphdesk::cli
