#include "shell/startup.h"

#include "common/folders.h"
#include "common/state.h"
#include "common/text_file.h"
#include "common/version.h"
#include "inventory/presence_check.h"
#include "services/command_runner.h"
#include "services/console.h"

namespace glyphdesk {

namespace {

/// Copies a marker into the current directory and checks whether the copy is
/// there: a missing marker makes the copy fail and leaves no Tmp.txt.
bool MarkerPresent(const char* marker) {
  RUN(ShortText("copy \"") + kSettingsFolder + "\\" + marker + "\" Tmp.txt");
  SIFOK("Tmp.txt");
  const bool present = state::OKTMP;
  RUN("del Tmp.txt");
  return present;
}

}  // namespace

void INITIAL() {
  Console& con = Con();
  con.HighVideo();
  con.TextColor(15);
  con.TextBackground(0);

  RUN("chcp 936");
  RUN("MODE con: COLS=80 LINES=22");
  RUN(Gbk(u8"title Morvex_GlyphDesk系统字体处理 V") + kVersion);

  // The interpreter prints "COMPUTERNAME=" and the value.
  RUN("set computername >Tmp.Txt");
  TextFile file;
  file.Reset("Tmp.Txt");
  state::NAME = file.ReadLine();
  file.Close();
  RUN("del Tmp.Txt");
  state::NAME.Remove(1, 13);

  RUN(ShortText("md \"") + kSettingsFolder + "\"");
  state::B1 = MarkerPresent("Setting.gdk");
  state::B2 = MarkerPresent("Opinion.gdk");
  if (state::B1 == state::B2) {
    state::deletion_mode = 0;
  } else {
    state::deletion_mode = state::B1 ? 1 : 2;
  }
}

}  // namespace glyphdesk
