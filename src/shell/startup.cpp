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
  RunCommand(ShortText("copy \"") + kSettingsFolder + "\\" + marker + "\" Tmp.txt");
  const bool present = FileIsPresent("Tmp.txt");
  RunCommand("del Tmp.txt");
  return present;
}

}  // namespace

StoredMarkers FindMarkers() {
  StoredMarkers markers;
  markers.permanent_deletion = MarkerPresent("Setting.gdk");
  markers.recoverable_deletion = MarkerPresent("Opinion.gdk");
  return markers;
}

void StartUp() {
  Console& con = Con();
  con.HighVideo();
  con.TextColor(15);
  con.TextBackground(0);

  RunCommand("chcp 936");
  RunCommand("MODE con: COLS=80 LINES=22");
  RunCommand(Gbk(u8"title Morvex_GlyphDesk系统字体处理 V") + kVersion);

  // The interpreter prints "COMPUTERNAME=" and the value.
  RunCommand("set computername >Tmp.Txt");
  TextFile file;
  file.Reset("Tmp.Txt");
  state::computer_name = file.ReadLine();
  file.Close();
  RunCommand("del Tmp.Txt");
  state::computer_name.Remove(1, 13);

  RunCommand(ShortText("md \"") + kSettingsFolder + "\"");
  const StoredMarkers markers = FindMarkers();
  if (markers.permanent_deletion == markers.recoverable_deletion) {
    state::deletion_mode = 0;
  } else {
    state::deletion_mode = markers.permanent_deletion ? 1 : 2;
  }
}

}  // namespace glyphdesk
