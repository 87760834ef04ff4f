#include "shell/main_menu.h"

#include "common/state.h"
#include "operations/add_screen.h"
#include "platform/system.h"
#include "services/command_runner.h"
#include "services/console.h"
#include "shell/listing_menu.h"
#include "shell/settings.h"

namespace glyphdesk {

namespace {

constexpr char kFontSharingAddress[] = "https://morvex.example/glyphdesk/fonts";

void DrawMenu() {
  Console& con = Con();
  con.ClrScr();
  con.WriteLn(Gbk(u8"欢迎使用Morvex - GlyphDesk软件"));
  con.WriteLn(Gbk(u8"软件将提供以下服务，请选择相对应的数字运作软件："));
  con.WriteLn(Gbk(u8"[1]:列出字体表单"));
  con.WriteLn(Gbk(u8"[2]:批量新增字体"));
  con.WriteLn(Gbk(u8"[3]:批量删除字体"));
  con.WriteLn(Gbk(u8"[4]:下载上传字体"));
  con.WriteLn(Gbk(u8"[5]:删除字体设置"));
  if (state::deletion_mode == 1) {
    con.WriteLn(Gbk(u8"[6]:无痕卸载软件"));
  } else {
    con.WriteLn(Gbk(u8"[6]:恢复已删字体"));
    con.WriteLn(Gbk(u8"[7]:无痕卸载软件"));
  }
  con.WriteLn(Gbk(u8"[0]:退出软件"));
  con.GotoXY(49, 2);
}

/// Key 0 until the exit screen exists: the normal end of the program.
[[noreturn]] void EndProgram() {
  platform::ExitProcess(0);
}

}  // namespace

ShortText FontSharingCommand() {
  return ShortText("explorer ") + kFontSharingAddress;
}

void MainMenuPass() {
  DrawMenu();
  state::CH = Con().ReadKey();
  const uint8_t key = state::CH;
  const int mode = state::deletion_mode;
  const bool accepted = (mode == 2 && key == '7') || (key >= '0' && key <= '6');
  if (!accepted) return;

  // The delete (3), restore (6 in mode 2) and uninstall (6 in
  // mode 1, 7 in mode 2) screens are not built yet: their keys come back
  // here and the menu is drawn again.
  if (key == '0') {
    EndProgram();
  } else if (key == '1') {
    ListingMenu();
  } else if (key == '2') {
    AddFontsScreen();
  } else if (key == '4') {
    RUN(FontSharingCommand());
  } else if (key == '5') {
    SETTING(1);
  }
}

void MainMenu() {
  for (;;) MainMenuPass();
}

}  // namespace glyphdesk
