/*
 * Checks what deleting, restoring and adding fonts leave in the fonts, backup and work folders,
 * and which line or reason each result gives. A test fills the folders with small files, calls a
 * move through the runner of its screen, and compares what In() reads back with what should be
 * there. Every command passes the recording launcher, whose action first calls the test's
 * `before_batch` hook and then starts the interpreter; the tests of interference and broken runs
 * use that gap. File names and expected texts are written in UTF-8, with GbkOf and Utf8 converting
 * at the border to the program.
 */
#include "moves/font_moves.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "batch/command_runner.h"
#include "support/screen.h"
#include "support/standin_drive.h"
#include "support/temp_dir.h"

// The moves run on the POSIX stand-in interpreter, on host folders; the
// Windows build meets them under Wine's own.
#if !defined(_WIN32)
namespace glyphdesk {
namespace {

namespace fs = std::filesystem;
using testing::GbkOf;
using testing::RecordingLauncher;
using testing::TempDir;
using testing::TestScreen;
using testing::Utf8;

using Files = std::map<std::string, std::string>;  // UTF-8 name -> bytes

/// The moves against the real stand-in interpreter on a temporary drive C:;
/// `before_batch` may change the folders just before a batch runs, as
/// another program could.
struct FontMovesTest : ::testing::Test {
  void SetUp() override {
    testing::UseStandInDrive(drive.path() / "c");
    fs::create_directories(fonts);
    fs::create_directories(work);
    // The tests find the program's batch and answer files, Open.bat and Path.Txt, in `work`, so it
    // has to be the current folder before anything runs. The setting holds for the whole process.
    fs::current_path(work);
    launcher.act = [this](const std::string& batch) {
      // Without a run the runner finds no effect and no answers, as if the interpreter had ended
      // at once.
      if (before_batch && !before_batch(batch)) return;
      platform::SystemProcessLauncher().RunAndWait(launcher.command_lines.back());
    };
  }
  void TearDown() override { unsetenv("GLYPHDESK_DRIVE_C"); }

  // Lists one level only. A folder shows as "<folder>" without its contents, so a test can still
  // see that it stands there. A folder that does not exist reads the same as an empty one, so a
  // test that cares about the difference must ask for it separately.
  static Files In(const fs::path& folder) {
    Files files;
    if (!fs::exists(folder)) return files;
    for (const auto& entry : fs::directory_iterator(folder)) {
      std::ifstream in(entry.path(), std::ios::binary);
      files[entry.path().filename().string()] =
          entry.is_directory() ? "<folder>" : std::string(std::istreambuf_iterator<char>(in), {});
    }
    return files;
  }
  // A key may hold a slash: "a.ttf/x" makes a folder named a.ttf with a file x in it.
  static void Put(const fs::path& folder, const Files& files) {
    for (const auto& [name, bytes] : files) TempDir::WriteFile(folder / name, bytes);
  }

  // Members are built in the order they are declared, so the drive must come before the paths made
  // from it and the launcher before the screen that refers to it.
  TempDir drive;
  fs::path fonts = drive.path() / "c/Windows/Fonts";
  fs::path backup = drive.path() / "c/Users/tester/Application Data/Morvex/GlyphDesk/DFonts";
  fs::path work = drive.path() / "work";
  /// Runs before each batch; the batch is not run when it gives false.
  std::function<bool(const std::string&)> before_batch;
  RecordingLauncher launcher;
  TestScreen screen{launcher};
};

TEST_F(FontMovesTest, DeleteRestoreAndAddCarryTheNameLiterallyInFewRuns) {
  // Percent signs, an ampersand and parentheses all mean something to the interpreter. If
  // `%windir%` were expanded or the `&` split the command, the file would arrive under another
  // name or not at all.
  const std::string name = "100%&(x) %windir%.ttf";
  Put(fonts, {{name, "font"}});
  // BatchRuns is a running total, so each operation is measured by the difference from the value
  // taken just before it.
  int64_t runs = screen.runner().BatchRuns();
  const MoveOutcome deleted = DeleteFont(screen.runner(), GbkOf(name));
  EXPECT_TRUE(deleted.moved) << Utf8(deleted.reason.View());
  EXPECT_LE(screen.runner().BatchRuns() - runs, 4);
  EXPECT_EQ(In(fonts), Files{});
  EXPECT_EQ(In(backup), (Files{{name, "font"}})) << "the backup folder is made";
  EXPECT_EQ(Utf8(DeletionLine(GbkOf(name), deleted).View()), "字体 " + name + " 删除成功！");

  runs = screen.runner().BatchRuns();
  const MoveOutcome restored = RestoreFont(screen.runner(), GbkOf(name));
  EXPECT_TRUE(restored.moved) << Utf8(restored.reason.View());
  EXPECT_LE(screen.runner().BatchRuns() - runs, 4);
  EXPECT_EQ(In(fonts), (Files{{name, "font"}}));
  EXPECT_EQ(In(backup), Files{});
  EXPECT_TRUE(fs::is_empty(work)) << "no work file is left";

  const std::string added = "%userprofile% & 1.ttf";
  const fs::path dropped = drive.path() / "dropped";
  Put(dropped, {{added, "added"}});
  runs = screen.runner().BatchRuns();
  const MoveOutcome copy = AddFontFile(screen.runner(), (dropped / added).string(), added, "");
  EXPECT_TRUE(copy.moved) << Utf8(copy.reason.View());
  EXPECT_LE(screen.runner().BatchRuns() - runs, 4);
  EXPECT_EQ(In(fonts), (Files{{name, "font"}, {added, "added"}}));
  // Adding copies, so unlike the two moves above it must leave the source where it was.
  EXPECT_EQ(In(dropped), (Files{{added, "added"}}));
  EXPECT_TRUE(fs::is_empty(work)) << "no work file is left";
}

TEST_F(FontMovesTest, NoMoveIsReportedUnlessTheFileArrivedAndNothingIsReplaced) {
  // `fonts` and `backup` are the contents before the call, `restoring` chooses the direction, and
  // `line` is the whole row expected on the screen.
  struct Case {
    const char* what;
    Files fonts, backup;
    bool restoring;
    std::string name;
    const char* line;
  } cases[] = {
      {"already gone", {}, {}, false, "a.ttf", "字体 a.ttf 没有删除：系统找不到指定的文件。"},
      {"a name the backup folder holds",
       {{"a.ttf", "new"}},
       {{"A.TTF", "kept"}},
       false,
       "a.ttf",
       "字体 a.ttf 没有删除：备份文件夹中已有同名文件，两个都保留。"},
      {"a folder under the name in the backup folder",
       {{"a.ttf", "new"}},
       {{"a.ttf/x", "in it"}},
       false,
       "a.ttf",
       "字体 a.ttf 没有删除：备份文件夹中已有同名文件，两个都保留。"},
      {"present again in the fonts folder",
       {{"A.TTF", "installed"}},
       {{"a.ttf", "kept"}},
       true,
       "a.ttf",
       "字体 a.ttf 没有恢复：系统字体库中已有同名文件。"},
      // Windows folds letter case beyond ASCII: full-width, Greek, Cyrillic.
      {"present again in full-width capitals",
       {{"ＡＢ.ttf", "installed"}},
       {{"ａｂ.ttf", "kept"}},
       true,
       "ａｂ.ttf",
       "字体 ａｂ.ttf 没有恢复：系统字体库中已有同名文件。"},
      {"a name the backup folder holds in Greek and Cyrillic capitals",
       {{"αβжё.ttf", "new"}},
       {{"ΑΒЖЁ.ttf", "kept"}},
       false,
       "αβжё.ttf",
       "字体 αβжё.ttf 没有删除：备份文件夹中已有同名文件，两个都保留。"},
      // Windows drops trailing dots and spaces: the lines would move t.ttf.
      {"a name ending in a dot",
       {{"t.ttf.", "dotted"}, {"t.ttf", "another font"}},
       {},
       false,
       "t.ttf.",
       "字体 t.ttf. 没有删除：文件名以点或空格结尾，Windows 不接受这样的文件名。"},
      {"a wildcard",
       {{"*.ttf", "x"}},
       {},
       false,
       "*.ttf",
       "字体 *.ttf 没有删除：文件名含有不能写入命令的字符。"},
      {"a double quote",
       {},
       {},
       false,
       "a\".ttf",
       "字体 a\".ttf 没有删除：文件名含有不能写入命令的字符。"},
  };
  for (const Case& c : cases) {
    // SetUp runs once for the whole table, so the drive is emptied by hand for each row. The work
    // folder lies outside it and is not emptied, so a file left behind by one row would also fail
    // the rows after it.
    fs::remove_all(drive.path() / "c");
    fs::create_directories(fonts);
    fs::create_directories(backup);
    Put(fonts, c.fonts);
    Put(backup, c.backup);
    // Read back from the disk instead of taken from the row, because a folder given as "a.ttf/x"
    // is listed as a.ttf with "<folder>".
    const Files fonts_before = In(fonts), backup_before = In(backup);
    const std::string name = GbkOf(c.name);
    const MoveOutcome outcome =
        c.restoring ? RestoreFont(screen.runner(), name) : DeleteFont(screen.runner(), name);
    EXPECT_FALSE(outcome.moved) << c.what;
    const ShortText line = c.restoring ? RestoringLine(name, outcome) : DeletionLine(name, outcome);
    EXPECT_EQ(Utf8(line.View()), c.line) << c.what;
    EXPECT_EQ(In(fonts), fonts_before) << c.what;
    EXPECT_EQ(In(backup), backup_before) << c.what;
    EXPECT_TRUE(fs::is_empty(work)) << c.what;
  }
}

TEST_F(FontMovesTest, TheCopyOfAReadOnlyFileIsTheProgramsToRemove) {
  // A copy keeps its source's read-only attribute (the owner's write
  // permission gone), and a read-only file cannot be deleted: the program's
  // copy is made writable before any line may have to take it away.
  const fs::path dropped = drive.path() / "dropped";
  Put(dropped, {{"ro.ttf", "font"}});
  // Takes away every write bit and leaves the read bits, so the file can still be copied.
  fs::permissions(dropped / "ro.ttf",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const MoveOutcome copy =
      AddFontFile(screen.runner(), (dropped / "ro.ttf").string(), "ro.ttf", "");
  EXPECT_TRUE(copy.moved) << Utf8(copy.reason.View());
  EXPECT_NE(fs::status(fonts / "ro.ttf").permissions() & fs::perms::owner_write, fs::perms::none);
  EXPECT_EQ(fs::status(dropped / "ro.ttf").permissions() & fs::perms::owner_write, fs::perms::none)
      << "the source keeps its attribute";
  launcher.batches.clear();
  // The command has no switch that forces the deletion of read-only files, so it depends on the
  // copy being writable.
  screen.runner().RunCommandLine("del \"%windir%\\fonts\\ro.ttf\"");
  EXPECT_EQ(In(fonts), Files{});
}

// The host folder must tell letter case apart, or it could not hold both files to begin with. Once
// the first is in the backup folder, the second has to be refused although a case-sensitive look
// would find its name free.
TEST_F(FontMovesTest, TwoNamesOfOneLetterCaseNeverShareTheBackupSlot) {
  Put(fonts, {{"Case.ttf", "upper"}, {"case.ttf", "lower"}});
  const MoveOutcome first = DeleteFont(screen.runner(), "Case.ttf");
  EXPECT_TRUE(first.moved) << Utf8(first.reason.View());
  const MoveOutcome second = DeleteFont(screen.runner(), "case.ttf");
  EXPECT_FALSE(second.moved);
  EXPECT_EQ(In(fonts), (Files{{"case.ttf", "lower"}}));
  EXPECT_EQ(In(backup), (Files{{"Case.ttf", "upper"}}));
}

TEST_F(FontMovesTest, ANewcomerUnderTheNameBetweenCheckAndMoveIsNeverReplaced) {
  // Another program puts "A.TTF" into the destination just before the batch
  // that moves or copies the font; only the action's own work file goes.
  const fs::path added = drive.path() / "dropped";
  const struct {
    const char* what;
    fs::path from, to;
    std::function<MoveOutcome()> act;
  } cases[] = {
      {"delete", fonts, backup, [this] { return DeleteFont(screen.runner(), "a.ttf"); }},
      {"restore", backup, fonts, [this] { return RestoreFont(screen.runner(), "a.ttf"); }},
      {"add", added, fonts,
       [&] { return AddFontFile(screen.runner(), (added / "a.ttf").string(), "a.ttf", ""); }},
  };
  for (const auto& c : cases) {
    fs::remove_all(drive.path() / "c");
    fs::remove_all(added);
    fs::create_directories(fonts);
    fs::create_directories(backup);
    Put(c.from, {{"a.ttf", "ours"}});
    before_batch = [&](const std::string& batch) {
      // Picks out the batches that move or copy, by a command that follows a closing quote. A
      // batch that only checks passes untouched, so the check still finds the name free.
      const bool places = batch.find("\" move ") != std::string::npos ||
                          batch.find("\" copy ") != std::string::npos;
      // The file is written only once, so a later batch that moves the font back meets the
      // newcomer as it was and the comparison below stays meaningful.
      if (places && !fs::exists(c.to / "A.TTF")) TempDir::WriteFile(c.to / "A.TTF", "theirs");
      return true;
    };
    const MoveOutcome outcome = c.act();
    EXPECT_FALSE(outcome.moved) << c.what;
    // This is the message for a failed ren, not the program's own line for a taken name: the clash
    // came to light at the rename, after the check had passed.
    EXPECT_EQ(Utf8(outcome.reason.View()), "存在一个重名文件，或是找不到文件。") << c.what;
    EXPECT_EQ(In(c.to), (Files{{"A.TTF", "theirs"}})) << c.what;
    // For the copy this shows that the source was not touched; for the two moves, that the way
    // back was taken.
    EXPECT_EQ(In(c.from), (Files{{"a.ttf", "ours"}}))
        << c.what << ": the font is back where it was, under its name";
    EXPECT_TRUE(fs::is_empty(work)) << c.what;
  }
}

TEST_F(FontMovesTest, ChecksThatCannotTellRefuseTheMove) {
  // The interpreter ends before it answers: the first batch (the checks),
  // or the checks file is cut to its first line.
  for (const bool cut : {false, true}) {
    Put(fonts, {{"a.ttf", "font"}});
    // Only the first batch is disturbed. Later ones run as they are, so the runner can still clear
    // up.
    bool first = true;
    before_batch = [&](const std::string&) {
      if (!first) return true;
      first = false;
      if (!cut) return false;
      platform::SystemProcessLauncher().RunAndWait(launcher.command_lines.back());
      std::ifstream in(work / "Path.Txt", std::ios::binary);
      std::string line;
      // In binary mode getline drops the line feed but keeps the carriage return before it, so
      // adding "\n" gives the first line back with its own ending.
      std::getline(in, line);
      TempDir::WriteFile(work / "Path.Txt", line + "\n");
      // The hook has already run this batch itself. Giving true would run it a second time and
      // write the answers anew, undoing the cut.
      return false;
    };
    const MoveOutcome outcome = DeleteFont(screen.runner(), "a.ttf");
    EXPECT_FALSE(outcome.moved) << cut;
    EXPECT_EQ(Utf8(outcome.reason.View()), "无法确定文件是否存在，没有执行。") << cut;
    EXPECT_EQ(In(fonts), (Files{{"a.ttf", "font"}})) << cut;
    // Only the font must be absent; the backup folder itself may have been made by then.
    EXPECT_FALSE(fs::exists(backup / "a.ttf")) << cut;
  }
}

TEST_F(FontMovesTest, RestoringEveryFontRunsTheSameFewBatchesWhateverTheirNumber) {
  // Each count has one font whose name the fonts folder holds in another
  // letter case, and one name the backup folder no longer holds.
  for (const int count : {3, 250}) {
    fs::remove_all(drive.path() / "c");
    fs::create_directories(fonts);
    Files kept, expected_fonts{{"F1.TTF", "installed"}};
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) {
      const std::string name = "f" + std::to_string(i) + ".ttf";
      kept[name] = "font " + std::to_string(i);
      // f1.ttf cannot come back while F1.TTF is there, so the fonts folder is expected to keep the
      // installed file in its place.
      if (i != 1) expected_fonts[name] = kept[name];
      names.push_back(name);
    }
    Put(backup, kept);
    Put(fonts, {{"F1.TTF", "installed"}});
    names.push_back("gone.ttf");
    launcher.batches.clear();
    const int64_t runs = screen.runner().BatchRuns();

    const RestoreAllOutcome outcome = RestoreAllFonts(screen.runner(), names);
    // The moves, with the taken name's way back among them, and the batch
    // that ends the work.
    EXPECT_EQ(screen.runner().BatchRuns() - runs, 2) << count;
    // With count 3 the names are f0, f1, f2 and gone.ttf: f0 and f2 move, f1 is taken and gone.ttf
    // is missing. That makes 2 moved and 2 failed, and the summary line splits the failed into 1
    // taken and 1 left over.
    EXPECT_EQ(outcome.moved, count - 1) << count;
    EXPECT_EQ(outcome.taken, 1) << count;
    EXPECT_EQ(outcome.failed_lines.size(), 2u) << count;
    EXPECT_EQ(In(fonts), expected_fonts) << count;
    EXPECT_EQ(In(backup), (Files{{"f1.ttf", "font 1"}})) << count;
    EXPECT_TRUE(fs::is_empty(work)) << count;
    EXPECT_EQ(Utf8(RestoreAllLine(outcome).View()),
              "已恢复 " + std::to_string(count - 1) +
                  " 个字体，2 个没有恢复：1 个字体库中已有同名文件，1 个没能移动")
        << count;
    EXPECT_EQ(Utf8(outcome.failed_lines.back().View()),
              "字体 gone.ttf 没有恢复：系统找不到指定的文件。")
        << "each font has its own reason, in the order of the names";

    // The count is shown while the moves run, first and last included.
    const std::string all = launcher.batches.empty() ? "" : launcher.batches.front();
    // The total is one more than `count` because gone.ttf is in the list too. The line ending
    // belongs to the searched text, so "/4" cannot be found inside a longer number.
    const std::string total = "/" + std::to_string(count + 1) + "\r\n";
    EXPECT_NE(all.find(GbkOf("echo 正在恢复 1") + total), std::string::npos) << count;
    EXPECT_NE(all.find(GbkOf("echo 正在恢复 ") + std::to_string(count + 1) + total),
              std::string::npos)
        << count;
  }
}

TEST_F(FontMovesTest, RestoringEveryFontAfterABatchCutBetweenMoveAndRenLosesNone) {
  // The interpreter ends right after the first font's move, before its ren
  // and before any answer: that font stands under its work name.
  Put(backup, {{"a.ttf", "font a"}, {"b.ttf", "font b"}});
  bool first = true;
  before_batch = [&](const std::string& batch) {
    if (!first) return true;
    first = false;
    std::string cut = "@echo off\r\n";
    // Goes back from the first move command to the line break before it, so `move` is where that
    // line starts. The text is kept up to " && ren ": the font gets its work name but not its own.
    const size_t move = batch.rfind("\r\n", batch.find("\" move ")) + 2;
    cut += batch.substr(move, batch.find(" && ren ", move) - move) + "\r\ndel Open.bat\r\n";
    // The hook runs before the interpreter starts, so what it writes over Open.bat is what gets
    // run. The shortened batch deletes itself as its last act.
    TempDir::WriteFile(work / "Open.bat", cut);
    return true;
  };
  const RestoreAllOutcome outcome = RestoreAllFonts(screen.runner(), {"a.ttf", "b.ttf"});
  EXPECT_EQ(outcome.moved, 0);
  EXPECT_EQ(outcome.taken, 0) << "no name was taken";
  ASSERT_EQ(outcome.failed_lines.size(), 2u);
  EXPECT_EQ(Utf8(outcome.failed_lines[0].View()),
            "字体 a.ttf 没有恢复：无法确定文件是否存在，没有执行。");
  // Later batches run unchanged, and it is they that bring a.ttf back. b.ttf was never moved,
  // because its line was cut off with the rest.
  EXPECT_EQ(In(backup), (Files{{"a.ttf", "font a"}, {"b.ttf", "font b"}}))
      << "the moved font is back under its name";
  EXPECT_EQ(In(fonts), Files{});
  EXPECT_TRUE(fs::is_empty(work));
}

TEST_F(FontMovesTest, RestoringEveryFontTakesNoWordOfSuccessWithoutTheFont) {
  // An interpreter that gives success for a move it did not make (as one
  // does for a file that is not there): the move line does nothing here.
  Put(backup, {{"a.ttf", "font a"}});
  before_batch = [&](const std::string& batch) {
    std::string changed = batch;
    for (size_t at = changed.find("\r\nif not exist "); at != std::string::npos;
         at = changed.find("\r\nif not exist ", at + 2)) {
      // The move must come before the end of the same line; other lines that begin with "if not
      // exist" stay as they are. Replacing the two letters of "if" makes the whole line a remark,
      // which does nothing and reports no error.
      if (changed.find("\" move ", at) < changed.find("\r\n", at + 2)) {
        changed.replace(at + 2, 2, "rem");
      }
    }
    TempDir::WriteFile(work / "Open.bat", changed);
    return true;
  };
  const RestoreAllOutcome outcome = RestoreAllFonts(screen.runner(), {"a.ttf"});
  EXPECT_EQ(outcome.moved, 0);
  ASSERT_EQ(outcome.failed_lines.size(), 1u);
  EXPECT_EQ(Utf8(outcome.failed_lines[0].View()), "字体 a.ttf 没有恢复：文件没有完整移动。");
  // The font must still be in the backup folder: the result has to come from looking at the files,
  // not from the interpreter's word.
  EXPECT_EQ(In(backup), (Files{{"a.ttf", "font a"}}));
}

// std::string(n, c) repeats a single byte, while "宋" takes three in UTF-8, so longer pieces need a
// loop.
std::string Repeated(const std::string& utf8, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += utf8;
  return text;
}

TEST_F(FontMovesTest, ALongNameIsMovedWholeUpToTheLimitsOfWindows) {
  // The backup folder, C:\Users\tester\Application Data\Morvex\GlyphDesk\DFonts\,
  // takes 57 characters of the 259 a full path may have.
  const struct {
    const char* what;
    std::string name;  // UTF-8
    bool in_fonts;     // the fonts folder holds it
    const char* refusal;
  } cases[] = {
      {"202 characters with Chinese: a backup path of 259",
       Repeated("宋", 15) + std::string(183, 'n') + ".ttf", true, ""},
      {"203 characters: a backup path of 260", Repeated("宋", 15) + std::string(184, 'n') + ".ttf",
       true, "文件名过长：目标路径超过 259 个字符。"},
      {"404 GBK bytes: 204 characters, 604 bytes in UTF-8", Repeated("宋", 200) + ".ttf", false,
       "文件名过长。"},
      {"300 letters", std::string(296, 'n') + ".ttf", false, "文件名过长。"},
  };
  for (const auto& c : cases) {
    const std::string name = GbkOf(c.name);
    if (c.in_fonts) Put(fonts, {{c.name, "long"}});
    launcher.batches.clear();
    const MoveOutcome deleted = DeleteFont(screen.runner(), name);
    // An empty `refusal` means the move must succeed.
    EXPECT_EQ(deleted.moved, !*c.refusal) << c.what;
    if (*c.refusal) {
      EXPECT_EQ(Utf8(deleted.reason.View()), c.refusal) << c.what;
      // A name over the limit is refused before the interpreter is started at all, so not even a
      // check is recorded.
      EXPECT_TRUE(launcher.batches.empty()) << c.what;
      if (c.in_fonts) {
        EXPECT_EQ(In(fonts), (Files{{c.name, "long"}})) << c.what;
        fs::remove(fonts / c.name);
      }
      continue;
    }
    EXPECT_EQ(In(backup), (Files{{c.name, "long"}})) << c.what;
    const ShortText line = DeletionLine(name, deleted);
    EXPECT_LE(line.Length(), 80u) << c.what;
    // The name is what gets shortened: the row ends in "..." followed by the full success text, so
    // the result stays readable however long the name is.
    EXPECT_EQ(line.View().substr(line.Length() - GbkOf("... 删除成功！").size()),
              GbkOf("... 删除成功！"))
        << c.what;
    EXPECT_TRUE(RestoreFont(screen.runner(), name).moved) << c.what;
    EXPECT_EQ(In(fonts), (Files{{c.name, "long"}})) << c.what;
    // The drive is not rebuilt between these rows, so each one takes its font away for the next.
    fs::remove(fonts / c.name);
  }
}

}  // namespace
}  // namespace glyphdesk
#endif  // !_WIN32
