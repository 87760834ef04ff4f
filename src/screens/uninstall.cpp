#include "screens/uninstall.h"

#include <span>
#include <string_view>
#include <vector>

#include "batch/checks.h"
#include "batch/io.h"
#include "batch/lines.h"
#include "batch/work_files.h"
#include "common/folders.h"
#include "common/numbers.h"
#include "console/menu_lines.h"
#include "console/screen_text.h"
#include "inventory/font_report.h"
#include "inventory/font_table.h"
#include "moves/font_moves.h"
#include "moves/font_registration.h"
#include "platform/font_files.h"
#include "screens/delete_restore.h"
#include "screens/exit_screen.h"

namespace glyphdesk {

namespace {

/// The rows for the fonts on the screen that tells which stay kept: all of
/// the screen's rows but the line above them, the key line below them and the row the
/// cursor waits on (a line ended on the last row would scroll the screen).
constexpr size_t kKeptFontRows = kScreenRows - 3;

/// Draws `lines` with the cursor behind the question on the first until a
/// key of `accepted` is typed, and gives it.
uint8_t Ask(Console& con, std::span<const ShortText> lines, std::string_view accepted) {
  for (;;) {
    DrawMenuLines(con, lines, 1);
    const uint8_t key = con.ReadKey();
    if (accepted.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}

uint8_t AskToUninstall(Console& con) {
  const ShortText lines[] = {
      Gbk(u8"是否要强制卸载 Morvex_GlyphDesk系统字体处理 软件："),
      Gbk(u8"[1]:是                   [0]:否"),
  };
  return Ask(con, lines, "01");
}

uint8_t AskToRestore(Console& con) {
  const ShortText lines[] = {
      Gbk(u8"软件存放着您删除的字体，是否要恢复："),
      Gbk(u8"[1]全部恢复   [2]选择性恢复   [0]否"),
  };
  return Ask(con, lines, "012");
}

/// Says how restoring ended and that `kept` fonts are still in the backup
/// folder and that nothing was uninstalled, with the line of each font that
/// did not move, and waits for a key. The screen was left cleared by the
/// last command.
void ShowKeptFonts(Console& con, int32_t kept, const RestoreAllOutcome& outcome) {
  const std::vector<ShortText>& failed_lines = outcome.failed_lines;
  con.WriteLn(RestoreAllLine(outcome));
  con.WriteLn(Gbk(u8"有 ") + IntText(kept) +
              Gbk(u8" 个字体没有恢复，仍保存在备份文件夹中，软件没有卸载："));
  constexpr size_t kRows = kKeptFontRows - 1;
  const size_t shown = failed_lines.size() <= kRows ? failed_lines.size() : kRows - 1;
  for (size_t i = 0; i < shown; ++i) con.WriteLn(FittedToWidth(failed_lines[i], kRowWidth));
  if (shown < failed_lines.size()) {
    con.WriteLn(Gbk(u8"……另有 ") + IntText(static_cast<int64_t>(failed_lines.size() - shown)) +
                Gbk(u8" 个字体没有恢复"));
  }
  con.WriteLn(Gbk(u8"请按任意键返回主页面"));
  con.ReadKey();
}

/// The fonts the table's listing holds, by name.
std::vector<std::string> ListedNames(const FontTable& table) {
  std::vector<std::string> names;
  const int32_t listed = table.count;
  names.reserve(static_cast<size_t>(listed));
  for (int32_t code = 1; code <= listed; ++code) names.emplace_back(table.Name(code));
  return names;
}

/// The scope besides the run's own whose kept fonts the settings folder may
/// hold. A run with administrator rights passes over the user's when their
/// backup folder was never made, so that such a run costs no more than it
/// did before there were user's fonts.
const FontScope* OtherKeptScope(const FontScope& own) {
  if (own.IsUser()) return &MachineFonts();
  const std::string folder = platform::ExpandPathVariables(UserFonts().backup_folder);
  if (folder.empty() || !platform::ReadFontFile(folder, platform::PathVariables::kLiteral).folder) {
    return nullptr;
  }
  return &UserFonts();
}

/// Moves every font of the backup folder back into the fonts folder, in the
/// order of an unsorted listing, in a number of batch files that does not
/// grow with the number of fonts. The kept fonts of the other scope go back
/// into theirs as well, never into the run's, so that removing the settings
/// folder takes no font that is not restored. True when both backup folders
/// are empty afterwards; otherwise the user is told which fonts stay kept,
/// since removing the settings folder would remove them with it.
bool RestoreAll(Io& io, FontInventory& inventory) {
  FontTable& table = inventory.table;
  const FontScope& own = inventory.scope;
  // A backup folder never made lists as an empty one. The report of what is
  // about to move is opened for the user.
  ListFonts(io.runner, inventory, SortOrder::kUnsorted, Report::kNumbered, Folder::kBackup);
  RestoreAllOutcome outcome = RestoreAllRegisteredFonts(io.runner, ListedNames(table), own);
  const FontScope* other = OtherKeptScope(own);
  if (other) {
    ListIntoFontTable(io.runner, table, SortOrder::kUnsorted, Report::kNumbered, Folder::kBackup,
                      *other);
    if (table.count > 0) {
      RestoreAllOutcome more = RestoreAllRegisteredFonts(io.runner, ListedNames(table), *other);
      outcome.moved += more.moved;
      outcome.taken += more.taken;
      outcome.value_taken += more.value_taken;
      outcome.unregistered += more.unregistered;
      outcome.unknown += more.unknown;
      outcome.stuck += more.stuck;
      for (ShortText& line : more.failed_lines) outcome.failed_lines.push_back(std::move(line));
    }
  }
  // What the backup folders hold now decides, so that fonts the first
  // listing did not take (past its last row) count as well.
  ListIntoFontTable(io.runner, table, SortOrder::kUnsorted, Report::kNumbered, Folder::kBackup,
                    own);
  int32_t kept = table.count;
  if (other) {
    ListIntoFontTable(io.runner, table, SortOrder::kUnsorted, Report::kNumbered, Folder::kBackup,
                      *other);
    kept += table.count;
  }
  if (kept > 0) {
    ShowKeptFonts(io.console, kept, outcome);
    return false;
  }
  Console& con = io.console;
  con.WriteLn(Gbk(u8"已全部恢复，请按任意键继续"));
  con.ReadKey();
  return true;
}

/// Removes the settings folder with everything in it, the kept fonts
/// included, and asks in the same batch whether the folder is gone. Only
/// then says the uninstall is finished and ends the program. When anything
/// is left (a file in use, a removal cut short), says so with the
/// interpreter's message, where, and how many fonts the backup folder still
/// holds, and goes back to the main menu, from where the uninstall can be
/// tried again.
void RemoveSettingsFolder(Io& io, FontTable& table, const FontScope& scope) {
  std::vector<std::string> lines = {batch::RemoveTreeLine(kSettingsFolder, work_files::kMessages)};
  Checks checks(io.runner.work_names());
  const CheckAnswer left_at = checks.AskExists(batch::FolderOperand(kSettingsFolder), &lines);
  io.runner.RunBatchLines(lines);
  const std::string left = checks.Read()[left_at].status;
  const ShortText complaint = work_files::ReadMessage();
  io.runner.RunCommandLine(batch::DeleteLine({work_files::kMessages, work_files::kChecks}));
  // How many fonts stay kept, counted before the screen is written: the
  // listing's command clears it.
  int32_t kept = 0;
  if (left == "1") {
    ListIntoFontTable(io.runner, table, SortOrder::kUnsorted, Report::kNumbered, Folder::kBackup,
                      scope);
    kept = table.count;
  }
  Console& con = io.console;
  if (left == "0") {
    con.WriteLn(Gbk(u8"已卸载完毕！请手动删除本程序！"));
    con.ReadKey();
    ExitScreen(io);
  }
  con.WriteLn(Gbk(u8"没有卸载完毕，设置文件夹中仍有文件没有删除："));
  if (!complaint.Empty()) con.WriteLn(FittedToWidth(complaint, kRowWidth));
  con.WriteLn(FittedToWidth(left == "1" ? Gbk(u8"仍在：") + kSettingsFolder
                                        : Gbk(u8"无法确定设置文件夹是否已删除：") + kSettingsFolder,
                            kRowWidth));
  if (kept > 0) con.WriteLn(Gbk(u8"备份文件夹中仍有 ") + IntText(kept) + Gbk(u8" 个字体"));
  con.WriteLn(Gbk(u8"请按任意键返回主页面"));
  con.ReadKey();
}

}  // namespace

void UninstallScreen(Io& io, DeletionMode mode, FontInventory& inventory) {
  if (AskToUninstall(io.console) == '0') return;
  if (mode == DeletionMode::kRecoverable) {
    switch (AskToRestore(io.console)) {
      case '1':
        if (!RestoreAll(io, inventory)) return;
        break;
      case '2':
        // The restore screen leads back to the main menu; uninstall is over.
        RestoreScreen(io, inventory);
        return;
      default:  // '0': the kept fonts go with the settings folder
        break;
    }
  }
  RemoveSettingsFolder(io, inventory.table, inventory.scope);
}

}  // namespace glyphdesk
