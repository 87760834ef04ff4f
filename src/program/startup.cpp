#include "program/startup.h"

#include <string>
#include <vector>

#include "batch/checks.h"
#include "batch/io.h"
#include "batch/work_files.h"
#include "common/folders.h"
#include "common/runtime_error.h"
#include "common/version.h"
#include "console/screen_text.h"
#include "moves/journal.h"
#include "platform/files.h"

namespace glyphdesk {

namespace {

/// Whether a marker's check found it; a check that cannot tell stops the
/// program, since a guessed mode would ask for the mode again or delete
/// for good what the user keeps.
bool MarkerFound(const FileCheck& check) {
  if (check.presence == Presence::kUnknown) {
    throw RunFailure(platform::win_error::kHandleEof,
                     Gbk(u8"无法确定设置文件夹中有哪些设置文件，程序结束。").Str());
  }
  return check.presence == Presence::kPresent;
}

/// Stops the program before it writes anything when a name it writes in the
/// current directory stands for something that is not its own file.
void RefuseForeignWorkFiles() {
  const std::optional<std::string> foreign = work_files::ForeignName();
  if (!foreign) return;
  throw RunFailure(
      platform::win_error::kAccessDenied,
      (Gbk(u8"当前目录中的 ") + *foreign +
       Gbk(u8" 不是普通文件（可能是链接或文件夹），本程序不会写入或删除它，程序结束。"))
          .Str());
}

}  // namespace

StoredMarkers FindMarkers(CommandRunner& runner) {
  std::vector<std::string> lines;
  Checks checks(runner.work_names());
  const CheckAnswer setting = checks.Ask(kSettingsFolder, "Setting.gdk", &lines);
  const CheckAnswer opinion = checks.Ask(kSettingsFolder, "Opinion.gdk", &lines);
  runner.RunBatchLines(lines);
  const CheckAnswers found = checks.Read();
  runner.RunCommandLine(batch::DeleteLine({work_files::kChecks}));
  return {MarkerFound(found[setting]), MarkerFound(found[opinion])};
}

StartUpFindings StartUp(Io& io) {
  RefuseForeignWorkFiles();
  Console& con = io.console;
  con.HighVideo();
  con.TextColor(15);
  con.TextBackground(0);

  // One batch file sets the console up, takes the computer's name, makes the
  // settings folder where it is missing and asks for the two markers.
  std::vector<std::string> lines = {
      batch::CodePageLine(936),
      batch::ConsoleSizeLine(kRowWidth, kScreenRows),
      batch::TitleLine((Gbk(u8"Morvex_GlyphDesk系统字体处理 V") + kVersion).Str()),
      // The interpreter prints "COMPUTERNAME=" and the value.
      batch::ComputerNameLine(work_files::kComputerName),
      batch::MakeFolderLine(kSettingsFolder),
      // A record's draft that never took its name in the settings folder is
      // of no action that began (the action's first change comes after the
      // rename), and a copy of a record read at an earlier start is of no
      // record now. Then a record an unfinished run left is read here.
      batch::QuietDeleteLine({work_files::kJournalDraft, work_files::kJournalCopy,
                              QuotedPath(kSettingsFolder, work_files::kJournalWork)}),
      JournalCopyLine(),
  };
  Checks checks(io.runner.work_names());
  const CheckAnswer setting = checks.Ask(kSettingsFolder, "Setting.gdk", &lines);
  const CheckAnswer opinion = checks.Ask(kSettingsFolder, "Opinion.gdk", &lines);
  io.runner.RunBatchLines(lines);

  StartUpFindings findings;
  findings.computer_name = work_files::ReadComputerName();
  const CheckAnswers found = checks.Read();
  io.runner.RunCommandLine(batch::DeleteLine({work_files::kComputerName, work_files::kChecks}));

  // Before anything else: what a run that ended part way left is put right.
  findings.recovered = RecoverLeftJournal(io.runner);

  const bool permanent = MarkerFound(found[setting]);
  const bool recoverable = MarkerFound(found[opinion]);
  if (permanent != recoverable) {
    findings.mode = permanent ? DeletionMode::kPermanent : DeletionMode::kRecoverable;
  }
  return findings;
}

}  // namespace glyphdesk
