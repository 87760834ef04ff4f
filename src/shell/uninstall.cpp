#include "shell/uninstall.h"

#include <span>
#include <string_view>
#include <vector>

#include "common/folders.h"
#include "common/numbers.h"
#include "inventory/font_report.h"
#include "inventory/font_table.h"
#include "operations/delete_restore.h"
#include "operations/font_moves.h"
#include "services/command_runner.h"
#include "services/console.h"
#include "services/menu_lines.h"
#include "services/screen_text.h"
#include "shell/exit_screen.h"

namespace glyphdesk {

namespace {

/// The rows for the fonts on the screen that tells which stay kept: all of
/// the screen's rows but the line above them, the key line below them and the row the
/// cursor waits on (a line ended on the last row would scroll the screen).
constexpr size_t kKeptFontRows = kScreenRows - 3;

/// Draws `lines` with the cursor behind the question on the first until a
/// key of `accepted` is typed, and gives it.
uint8_t Ask(std::span<const ShortText> lines, std::string_view accepted) {
  for (;;) {
    DrawMenuLines(lines, 1);
    const uint8_t key = Con().ReadKey();
    if (accepted.find(static_cast<char>(key)) != std::string_view::npos) return key;
  }
}

uint8_t AskToUninstall() {
  const ShortText lines[] = {
      Gbk(u8"是否要强制卸载 Morvex_GlyphDesk系统字体处理 软件："),
      Gbk(u8"[1]:是                   [0]:否"),
  };
  return Ask(lines, "01");
}

uint8_t AskToRestore() {
  const ShortText lines[] = {
      Gbk(u8"软件存放着您删除的字体，是否要恢复："),
      Gbk(u8"[1]全部恢复   [2]选择性恢复   [0]否"),
  };
  return Ask(lines, "012");
}

/// Says that `kept` fonts are still in the backup folder and that nothing was
/// uninstalled, with the line of each font whose move failed, and waits for a
/// key. The screen was left cleared by the last command.
void ShowKeptFonts(int32_t kept, const std::vector<ShortText>& failed_lines) {
  Console& con = Con();
  con.WriteLn(Gbk(u8"有 ") + IntText(kept) +
              Gbk(u8" 个字体没有恢复，仍保存在备份文件夹中，软件没有卸载："));
  const size_t shown =
      failed_lines.size() <= kKeptFontRows ? failed_lines.size() : kKeptFontRows - 1;
  for (size_t i = 0; i < shown; ++i) con.WriteLn(FittedToWidth(failed_lines[i], kRowWidth));
  if (shown < failed_lines.size()) {
    con.WriteLn(Gbk(u8"……另有 ") + IntText(static_cast<int64_t>(failed_lines.size() - shown)) +
                Gbk(u8" 个字体没有恢复"));
  }
  con.WriteLn(Gbk(u8"请按任意键返回主页面"));
  con.ReadKey();
}

/// Moves every font of the backup folder back into the fonts folder, in the
/// order of an unsorted listing, whose report is opened. True when the backup
/// folder is empty afterwards; otherwise the user is told which fonts stay
/// kept, since removing the settings folder would remove them with it.
bool RestoreAll(FontInventory& inventory) {
  FontTable& table = inventory.table;
  // A backup folder never made lists as an empty one.
  ListFonts(inventory, SortOrder::kUnsorted, Report::kNumbered, Folder::kBackup);
  std::vector<ShortText> failed_lines;
  const int32_t listed = table.count;
  for (int32_t code = 1; code <= listed; ++code) {
    const std::string name(table.Name(code));
    const MoveOutcome outcome = RestoreFont(name);
    if (!outcome.moved) failed_lines.push_back(RestoringLine(name, outcome));
  }
  // What the backup folder holds now decides, so that fonts the first
  // listing did not take (past its last row) count as well.
  ListIntoFontTable(table, SortOrder::kUnsorted, Report::kNumbered, Folder::kBackup);
  if (const int32_t kept = table.count; kept > 0) {
    ShowKeptFonts(kept, failed_lines);
    return false;
  }
  Console& con = Con();
  con.WriteLn(Gbk(u8"已全部恢复，请按任意键继续"));
  con.ReadKey();
  return true;
}

/// Removes the settings folder with everything in it, the kept fonts
/// included, says so and ends the program. When the interpreter could not
/// remove all of it (a file in use), says that instead, with its message,
/// and goes back to the main menu, from where the uninstall can be tried again.
void RemoveSettingsFolder() {
  const ShortText complaint =
      RunCommandForErrorLine((ShortText("rd /s /q \"") + kSettingsFolder + "\"").View());
  Console& con = Con();
  if (complaint.Empty()) {
    con.WriteLn(Gbk(u8"已卸载完毕！请手动删除本程序！"));
    con.ReadKey();
    ExitScreen();
  }
  con.WriteLn(Gbk(u8"没有卸载完毕，设置文件夹中仍有文件没有删除："));
  con.WriteLn(FittedToWidth(complaint, kRowWidth));
  con.WriteLn(Gbk(u8"请按任意键返回主页面"));
  con.ReadKey();
}

}  // namespace

void UninstallScreen(DeletionMode mode, FontInventory& inventory) {
  if (AskToUninstall() == '0') return;
  if (mode == DeletionMode::kRecoverable) {
    switch (AskToRestore()) {
      case '1':
        if (!RestoreAll(inventory)) return;
        break;
      case '2':
        // The restore screen leads back to the main menu; uninstall is over.
        RestoreScreen(inventory);
        return;
      default:  // '0': the kept fonts go with the settings folder
        break;
    }
  }
  RemoveSettingsFolder();
}

}  // namespace glyphdesk
