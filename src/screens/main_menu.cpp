#include "screens/main_menu.h"

#include <vector>

#include "batch/io.h"
#include "batch/lines.h"
#include "console/menu_lines.h"
#include "console/screen_text.h"
#include "screens/add_screen.h"
#include "screens/delete_restore.h"
#include "screens/exit_screen.h"
#include "screens/listing_menu.h"
#include "screens/settings.h"
#include "screens/uninstall.h"

namespace glyphdesk {

namespace {

constexpr char kFontSharingAddress[] = "https://morvex.example/glyphdesk/fonts";

/// The deletion modes an item is offered in.
enum class OfferedIn {
  kEveryMode,
  kPermanentMode,
  kRecoverableMode,
};

bool IsOffered(OfferedIn offered_in, DeletionMode mode) {
  switch (offered_in) {
    case OfferedIn::kEveryMode:
      return true;
    case OfferedIn::kPermanentMode:
      return mode == DeletionMode::kPermanent;
    case OfferedIn::kRecoverableMode:
      // A mode not set never reaches the menu; it would show these lines.
      return mode != DeletionMode::kPermanent;
  }
  return false;
}

struct MainMenuItem {
  uint8_t key;
  OfferedIn offered_in;
  /// The menu line, "[key]:" and the item's name.
  const char8_t* line;
  /// What the key does with what the menu holds.
  void (*action)(Io& io, Session& session);
};

/// The items in the order the menu shows them. A key is found in the first
/// item offered in the current mode that has it.
constexpr MainMenuItem kItems[] = {
    {'1', OfferedIn::kEveryMode, u8"[1]:列出字体表单",
     [](Io& io, Session& session) { ListingMenu(io, session.inventory); }},
    {'2', OfferedIn::kEveryMode, u8"[2]:批量新增字体",
     [](Io& io, Session& session) { AddFontsScreen(io, session.inventory.scope); }},
    {'3', OfferedIn::kEveryMode, u8"[3]:批量删除字体",
     [](Io& io, Session& session) { DeleteScreen(io, session.inventory); }},
    {'4', OfferedIn::kEveryMode, u8"[4]:下载上传字体",
     [](Io& io, Session&) { io.runner.RunCommand(FontSharingCommand()); }},
    {'5', OfferedIn::kEveryMode, u8"[5]:删除字体设置",
     [](Io& io, Session& session) {
       session.mode = SettingsScreen(io, SettingsForm::kFromMenu, session.mode);
     }},
    {'6', OfferedIn::kRecoverableMode, u8"[6]:恢复已删字体",
     [](Io& io, Session& session) { RestoreScreen(io, session.inventory); }},
    {'6', OfferedIn::kPermanentMode, u8"[6]:无痕卸载软件",
     [](Io& io, Session& session) { UninstallScreen(io, session.mode, session.inventory); }},
    {'7', OfferedIn::kRecoverableMode, u8"[7]:无痕卸载软件",
     [](Io& io, Session& session) { UninstallScreen(io, session.mode, session.inventory); }},
    {'0', OfferedIn::kEveryMode, u8"[0]:退出软件", [](Io& io, Session&) { ExitScreen(io); }},
};

void DrawMenu(Console& con, DeletionMode mode, const ShortText& notice, const FontScope& scope) {
  std::vector<ShortText> lines;
  // The notice takes the first row; the menu moves one row lower.
  if (!notice.Empty()) lines.push_back(FittedToWidth(notice, kRowWidth));
  lines.push_back(Gbk(u8"欢迎使用Morvex - GlyphDesk软件"));
  // Without administrator rights the heading says whose fonts the items
  // change.
  if (scope.IsUser()) lines.push_back(Gbk(u8"没有管理员权限：管理的是当前用户的字体"));
  lines.push_back(Gbk(u8"软件将提供以下服务，请选择相对应的数字运作软件："));
  // The key is typed behind the colon that ends that line.
  const size_t cursor_line = lines.size();
  for (const MainMenuItem& item : kItems) {
    if (IsOffered(item.offered_in, mode)) lines.push_back(Gbk(item.line));
  }
  DrawMenuLines(con, lines, cursor_line);
}

const MainMenuItem* FindItem(uint8_t key, DeletionMode mode) {
  for (const MainMenuItem& item : kItems) {
    if (item.key == key && IsOffered(item.offered_in, mode)) return &item;
  }
  return nullptr;
}

}  // namespace

ShortText FontSharingCommand() {
  return ShortText(batch::ExplorerLine(kFontSharingAddress));
}

uint8_t MainMenuPass(Io& io, Session& session) {
  DrawMenu(io.console, session.mode, session.notice, session.inventory.scope);
  const uint8_t key = io.console.ReadKey();
  // A key that no item offered in this mode has is refused: the menu is drawn
  // again. The settings item may change the mode: the next pass shows the
  // lines of the new one.
  if (const MainMenuItem* item = FindItem(key, session.mode)) {
    session.notice = ShortText();
    item->action(io, session);
  }
  return key;
}

void MainMenu(Io& io, Session& session) {
  for (;;) MainMenuPass(io, session);
}

}  // namespace glyphdesk
