#include "screens/exit_screen.h"

#include <string>
#include <vector>

#include "batch/lines.h"
#include "batch/work_files.h"
#include "common/version.h"
#include "platform/files.h"
#include "platform/system.h"

namespace glyphdesk {

namespace {

constexpr char kUpgradeAddress[] = "https://morvex.example/glyphdesk/upgrade";

/// The work files and reports a run may leave in the current directory. The
/// interpreter ignores letter case, so Tmp.txt is also the listing's tmp.txt
/// and the computer's name's Tmp.Txt.
constexpr const char* kWorkFiles[] = {
    work_files::kChecks, work_files::kMarker, work_files::kDeleteReport.name,
    work_files::kRestoreReport.name, work_files::kFontsReport.name};

/// The "del" of the work files, but for a name that stands for something
/// other than a regular file now (a folder, whose files "del" would take,
/// or a link): no file but the program's own is deleted. Empty when no
/// name is left.
std::string DeleteWorkFilesCommand() {
  std::vector<std::string> names;
  for (const char* name : kWorkFiles) {
    if (platform::KindOfName(name) != platform::NameKind::kOther) names.emplace_back(name);
  }
  return names.empty() ? std::string() : batch::DeleteLine(names);
}

}  // namespace

ShortText UpgradeCommand() {
  return ShortText(batch::ExplorerQuotedLine(kUpgradeAddress));
}

uint8_t SayGoodbye(Io& io) {
  if (const std::string command = DeleteWorkFilesCommand(); !command.empty()) {
    io.runner.RunCommandLine(command);
  }
  Console& con = io.console;
  con.WriteLn(Gbk(u8"感谢使用该软件！"));
  con.WriteLn(Gbk(u8"软件来自：Morvex系统工具"));
  con.WriteLn(Gbk(u8"软件版本：") + kVersion);
  con.WriteLn(Gbk(u8"请按[Q]键升级软件，或按任意键退出"));
  const uint8_t key = con.ReadKey();
  if (key == 'Q' || key == 'q') io.runner.RunCommand(UpgradeCommand());
  return key;
}

void ExitScreen(Io& io) {
  SayGoodbye(io);
  platform::ExitProcess(0);
}

}  // namespace glyphdesk
