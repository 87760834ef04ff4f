#include "operations/font_moves.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "common/state.h"
#include "inventory/listing_fixture.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

using testing::FileLine;
using testing::Listing;
using testing::RecordingLauncher;
using testing::TempDir;
using testing::TestScreen;

constexpr char kFonts[] = "%windir%\\fonts";
constexpr char kBackup[] = "%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts";

/// Acts the commands out on two folders of names: each "dir" writes
/// Path.Txt, the move moves the name (or does not, when `refuse` is set and
/// writes that message), "del" deletes the work files.
struct TwoFolders {
  std::vector<std::string> fonts;
  std::vector<std::string> backup;
  std::string refuse;

  void Act(const std::string& batch, const TempDir& dir) {
    const std::string command = batch.substr(11, batch.size() - 11 - 16);
    auto listing = [&](const std::vector<std::string>& names) {
      std::vector<std::string> lines;
      for (const std::string& name : names) lines.push_back(FileLine("2008-04-14", name, 100));
      dir.Write("Path.Txt", Listing(lines));
    };
    if (command == std::string("dir \"") + kFonts + "\" >Path.Txt") listing(fonts);
    if (command == std::string("dir \"") + kBackup + "\" >Path.Txt") listing(backup);
    if (command.rfind("move ", 0) == 0) {
      dir.Write("Tmp.Txt", refuse.empty() ? "" : refuse + "\r\n");
      if (refuse.empty()) {
        const bool restoring = command.rfind(std::string("move /y \"") + kBackup + "\\", 0) == 0;
        auto& from = restoring ? backup : fonts;
        auto& to = restoring ? fonts : backup;
        to.push_back(from.front());
        from.erase(from.begin());
      }
    }
    if (command.rfind("del ", 0) == 0) {
      std::filesystem::remove(dir.path() / "Path.Txt");
      std::filesystem::remove(dir.path() / "Tmp.Txt");
    }
  }
};

struct FontMovesTest : ::testing::Test {
  void SetUp() override {
    state::ResetForTest();
    launcher.act = [this](const std::string& batch) { folders.Act(batch, dir); };
  }
  TempDir dir;
  TestScreen screen;
  RecordingLauncher launcher;
  TwoFolders folders;
};

TEST_F(FontMovesTest, ADeletionMakesTheFoldersAndMovesTheNameLiterally) {
  folders.fonts = {"100%&(x).ttf"};
  const MoveOutcome outcome = DeleteFont(std::string_view("100%&(x).ttf"));
  EXPECT_TRUE(outcome.moved);
  const std::vector<std::string> commands = launcher.Commands();
  ASSERT_GE(commands.size(), 5u);
  EXPECT_EQ(commands[0], "md \"%userprofile%\\Application Data\\Morvex\"");
  EXPECT_EQ(commands[1], "md \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\"");
  EXPECT_EQ(commands[2], "md \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"");
  EXPECT_EQ(
      std::count(commands.begin(), commands.end(),
                 "move /y \"%windir%\\fonts\\100%%&(x).ttf\" "
                 "\"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\\\" 2>Tmp.Txt"),
      1);
  EXPECT_EQ(DeletionLine(std::string_view("100%&(x).ttf"), outcome).View(),
            testing::GbkOf("字体 100%&(x).ttf 删除成功！"));
  EXPECT_FALSE(dir.Exists("Path.Txt"));
  EXPECT_FALSE(dir.Exists("Tmp.Txt"));
}

TEST_F(FontMovesTest, ARestoringMoveNamesTheBackupFolderFirst) {
  folders.backup = {"a.ttf"};
  EXPECT_TRUE(RestoreFont(std::string_view("a.ttf")).moved);
  const std::vector<std::string> commands = launcher.Commands();
  EXPECT_EQ(std::count(commands.begin(), commands.end(),
                       "move /y \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\\"
                       "a.ttf\" \"%windir%\\fonts\" 2>Tmp.Txt"),
            1);
  EXPECT_EQ(folders.fonts, std::vector<std::string>{"a.ttf"});
  for (const std::string& command : commands) EXPECT_NE(command.rfind("md ", 0), 0u) << command;
}

TEST_F(FontMovesTest, NoMoveIsReportedUnlessTheFileArrived) {
  struct Case {
    const char* what;
    std::vector<std::string> fonts, backup;
    std::string refuse;
    bool restoring;
    std::string name;
    const char* line;
    bool move_runs;
  } cases[] = {
      {"already gone",
       {},
       {},
       "",
       false,
       "a.ttf",
       "字体 a.ttf 没有删除：系统找不到指定的文件。",
       false},
      {"refused by the interpreter",
       {"a.ttf"},
       {},
       "拒绝访问。",
       false,
       "a.ttf",
       "字体 a.ttf 没有删除：拒绝访问。",
       true},
      {"present again in the fonts folder",
       {"A.TTF"},
       {"a.ttf"},
       "",
       true,
       "a.ttf",
       "字体 a.ttf 没有恢复：系统字体库中已有同名文件。",
       false},
      {"a wildcard",
       {"*.ttf"},
       {},
       "",
       false,
       "*.ttf",
       "字体 *.ttf 没有删除：文件名含有不能写入命令的字符。",
       false},
      {"a double quote",
       {"a\".ttf"},
       {},
       "",
       false,
       "a\".ttf",
       "字体 a\".ttf 没有删除：文件名含有不能写入命令的字符。",
       false},
  };
  for (Case& c : cases) {
    folders = {c.fonts, c.backup, testing::GbkOf(c.refuse)};
    launcher.batches.clear();
    const MoveOutcome outcome = c.restoring ? RestoreFont(c.name) : DeleteFont(c.name);
    EXPECT_FALSE(outcome.moved) << c.what;
    EXPECT_EQ(folders.fonts, c.fonts) << c.what;
    EXPECT_EQ(folders.backup, c.backup) << c.what;
    const ShortText line =
        c.restoring ? RestoringLine(c.name, outcome) : DeletionLine(c.name, outcome);
    EXPECT_EQ(testing::Utf8(line.View()), c.line) << c.what;
    const std::vector<std::string> commands = launcher.Commands();
    const bool move_ran = std::any_of(commands.begin(), commands.end(), [](const std::string& x) {
      return x.rfind("move ", 0) == 0;
    });
    EXPECT_EQ(move_ran, c.move_runs) << c.what;
  }
}

std::string Repeated(const std::string& utf8, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += utf8;
  return text;
}

TEST_F(FontMovesTest, ALongNameIsMovedWholeUpToTheFileSystemsLimit) {
  const struct {
    const char* what;
    std::string name;  // UTF-8
    bool fits_on_windows, fits_on_posix;
  } cases[] = {
      {"240 GBK bytes with Chinese: 225 characters, 255 bytes in UTF-8",
       Repeated("宋", 15) + std::string(206, 'n') + ".ttf", true, true},
      {"404 GBK bytes: 204 characters, 604 bytes in UTF-8", Repeated("宋", 200) + ".ttf", true,
       false},
      {"256 characters", Repeated("宋", 252) + ".ttf", false, false},
      {"300 letters", std::string(296, 'n') + ".ttf", false, false},
  };
  for (const auto& c : cases) {
#if defined(_WIN32)
    const bool fits = c.fits_on_windows;
#else  // POSIX
    const bool fits = c.fits_on_posix;
#endif
    const std::string name = testing::GbkOf(c.name);
    folders = {{name}, {}, ""};
    launcher.batches.clear();
    const MoveOutcome deleted = DeleteFont(name);
    EXPECT_EQ(deleted.moved, fits) << c.what;
    const std::vector<std::string> commands = launcher.Commands();
    const std::string move =
        "move /y \"%windir%\\fonts\\" + name + "\" \"" + kBackup + "\\\" 2>Tmp.Txt";
    EXPECT_EQ(std::count(commands.begin(), commands.end(), move), fits ? 1 : 0) << c.what;
    if (!fits) {
      EXPECT_EQ(testing::Utf8(deleted.reason.View()), "文件名过长。") << c.what;
      EXPECT_EQ(folders.fonts, std::vector<std::string>{name}) << c.what;
      EXPECT_TRUE(folders.backup.empty()) << c.what;
      for (const std::string& command : commands) {
        EXPECT_EQ(command.find(name), std::string::npos) << c.what << ": " << command;
      }
      continue;
    }
    EXPECT_EQ(folders.backup, std::vector<std::string>{name}) << c.what;
    const ShortText line = DeletionLine(name, deleted);
    EXPECT_LE(line.Length(), 80u) << c.what;
    EXPECT_EQ(line.View().substr(line.Length() - testing::GbkOf("... 删除成功！").size()),
              testing::GbkOf("... 删除成功！"))
        << c.what;

    EXPECT_TRUE(RestoreFont(name).moved) << c.what;
    EXPECT_EQ(folders.fonts, std::vector<std::string>{name}) << c.what;
  }
}

}  // namespace
}  // namespace glyphdesk
