#include "shell/exit_screen.h"

#include "common/version.h"
#include "platform/system.h"
#include "services/command_runner.h"
#include "services/console.h"

namespace glyphdesk {

namespace {

constexpr char kUpgradeAddress[] = "https://morvex.example/glyphdesk/upgrade";

/// The work files and reports a run may leave in the current directory. The
/// interpreter ignores letter case, so Tmp.txt is also the listing's tmp.txt.
constexpr char kDeleteWorkFiles[] = "del Path.Txt Tmp.txt Delete.Txt Revovu.Txt Fonts.Txt";

}  // namespace

ShortText UpgradeCommand() {
  return ShortText("explorer \"") + kUpgradeAddress + "\"";
}

uint8_t SayGoodbye() {
  RunCommand(kDeleteWorkFiles);
  Console& con = Con();
  con.WriteLn(Gbk(u8"感谢使用该软件！"));
  con.WriteLn(Gbk(u8"软件来自：Morvex系统工具"));
  con.WriteLn(Gbk(u8"软件版本：") + kVersion);
  con.WriteLn(Gbk(u8"请按[Q]键升级软件，或按任意键退出"));
  const uint8_t key = con.ReadKey();
  if (key == 'Q' || key == 'q') RunCommand(UpgradeCommand());
  return key;
}

void ExitScreen() {
  SayGoodbye();
  platform::ExitProcess(0);
}

}  // namespace glyphdesk
