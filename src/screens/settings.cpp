#include "screens/settings.h"

#include "batch/lines.h"
#include "batch/work_files.h"
#include "common/folders.h"
#include "common/text_file.h"

namespace glyphdesk {

namespace {

void DrawSettings(Console& con, SettingsForm form) {
  const bool first_use = form == SettingsForm::kFirstUse;
  con.ClrScr();
  constexpr uint8_t kTopRow = 5;
  uint8_t question_row = kTopRow + 1;
  con.GotoXY(1, kTopRow);
  if (first_use) {
    con.WriteLn(Gbk(u8"这是您第一次使用GlyphDesk，请先设置！"));
    ++question_row;
  }
  con.WriteLn();
  const ShortText question = Gbk(u8"字体删除后：");
  con.WriteLn(question);
  con.Write(Gbk(u8"[1]:彻底删除     [2]:可恢复删除"));
  if (!first_use) con.Write(Gbk(u8"     [0]:返回主页面"));
  con.WriteLn();
  // The key is typed behind the question, above the choices.
  con.GotoXY(static_cast<uint8_t>(question.Length() + 1), question_row);
}

/// Leaves exactly the marker of `mode` in the settings folder. Only the two
/// markers are removed; the backup folder beside them stays as it is.
void StoreMode(CommandRunner& runner, DeletionMode mode) {
  runner.RunCommandLine(batch::DeleteLine(
      {QuotedPath(kSettingsFolder, "Setting.gdk"), QuotedPath(kSettingsFolder, "Opinion.gdk")}));
  runner.RunCommandLine(batch::MdLine(kSettingsFolder));
  TextFile marker;
  marker.Rewrite(work_files::kMarker);
  marker.Close();
  runner.RunCommandLine(batch::MoveLine(
      "tmp.txt", QuotedPath(kSettingsFolder,
                            mode == DeletionMode::kPermanent ? "Setting.gdk" : "Opinion.gdk")));
}

}  // namespace

DeletionMode SettingsScreen(Io& io, SettingsForm form, DeletionMode current) {
  for (;;) {
    DrawSettings(io.console, form);
    const uint8_t key = io.console.ReadKey();
    if (form == SettingsForm::kFromMenu && key == '0') return current;
    if (key == '1' || key == '2') {
      const DeletionMode mode = key == '1' ? DeletionMode::kPermanent : DeletionMode::kRecoverable;
      StoreMode(io.runner, mode);
      return mode;
    }
  }
}

}  // namespace glyphdesk
