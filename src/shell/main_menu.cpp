#include "shell/main_menu.h"

#include <vector>

#include "common/state.h"
#include "operations/add_screen.h"
#include "operations/delete_restore.h"
#include "services/command_runner.h"
#include "services/console.h"
#include "services/menu_lines.h"
#include "shell/exit_screen.h"
#include "shell/listing_menu.h"
#include "shell/settings.h"
#include "shell/uninstall.h"

namespace glyphdesk {

namespace {

constexpr char kFontSharingAddress[] = "https://morvex.example/glyphdesk/fonts";

/// The deletion modes an item is offered in.
enum class OfferedIn {
  kEveryMode,
  kPermanentMode,    ///< deletion mode 1
  kRecoverableMode,  ///< deletion mode 2
};

bool IsOffered(OfferedIn offered_in, int32_t deletion_mode) {
  switch (offered_in) {
    case OfferedIn::kEveryMode:
      return true;
    case OfferedIn::kPermanentMode:
      return deletion_mode == 1;
    case OfferedIn::kRecoverableMode:
      // Mode 0 never reaches the menu; it would show the mode-2 lines.
      return deletion_mode != 1;
  }
  return false;
}

struct MainMenuItem {
  uint8_t key;
  OfferedIn offered_in;
  /// The menu line, "[key]:" and the item's name.
  const char8_t* line;
  /// What the key does.
  void (*action)();
};

/// The items in the order the menu shows them. A key is found in the first
/// item offered in the current mode that has it.
constexpr MainMenuItem kItems[] = {
    {'1', OfferedIn::kEveryMode, u8"[1]:列出字体表单", ListingMenu},
    {'2', OfferedIn::kEveryMode, u8"[2]:批量新增字体", AddFontsScreen},
    {'3', OfferedIn::kEveryMode, u8"[3]:批量删除字体", DeleteScreen},
    {'4', OfferedIn::kEveryMode, u8"[4]:下载上传字体", [] { RunCommand(FontSharingCommand()); }},
    {'5', OfferedIn::kEveryMode, u8"[5]:删除字体设置",
     [] { SettingsScreen(SettingsForm::kFromMenu); }},
    {'6', OfferedIn::kRecoverableMode, u8"[6]:恢复已删字体", RestoreScreen},
    {'6', OfferedIn::kPermanentMode, u8"[6]:无痕卸载软件", UninstallScreen},
    {'7', OfferedIn::kRecoverableMode, u8"[7]:无痕卸载软件", UninstallScreen},
    {'0', OfferedIn::kEveryMode, u8"[0]:退出软件", ExitScreen},
};

/// The key is typed behind the colon that ends the second line.
constexpr size_t kCursorLine = 2;

void DrawMenu(int32_t deletion_mode) {
  std::vector<ShortText> lines = {
      Gbk(u8"欢迎使用Morvex - GlyphDesk软件"),
      Gbk(u8"软件将提供以下服务，请选择相对应的数字运作软件："),
  };
  for (const MainMenuItem& item : kItems) {
    if (IsOffered(item.offered_in, deletion_mode)) lines.push_back(Gbk(item.line));
  }
  DrawMenuLines(lines, kCursorLine);
}

const MainMenuItem* FindItem(uint8_t key, int32_t deletion_mode) {
  for (const MainMenuItem& item : kItems) {
    if (item.key == key && IsOffered(item.offered_in, deletion_mode)) return &item;
  }
  return nullptr;
}

}  // namespace

ShortText FontSharingCommand() {
  return ShortText("explorer ") + kFontSharingAddress;
}

uint8_t MainMenuPass() {
  // The mode is taken once: the settings item may change it, and the next
  // pass shows the lines of the new one.
  const int32_t deletion_mode = state::deletion_mode;
  DrawMenu(deletion_mode);
  const uint8_t key = Con().ReadKey();
  // A key that no item offered in this mode has is refused: the menu is drawn
  // again.
  if (const MainMenuItem* item = FindItem(key, deletion_mode)) {
    item->action();
  }
  return key;
}

void MainMenu() {
  for (;;) MainMenuPass();
}

}  // namespace glyphdesk
