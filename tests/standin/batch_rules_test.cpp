// The rules that join and guard the tool's command lines: redirections that
// may fail, %errorlevel%, "&&" and "||", and "if [not] exist".
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

namespace fs = std::filesystem;

class BatchRulesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_INTERPRETER();
    fs::create_directories(drive_.fonts());
    WriteFile(drive_.fonts() / "Old.ttf", "old");
  }
  /// Runs `line` and then prints its %errorlevel%.
  RunResult RunWithLevel(const std::string& line) {
    return drive_.RunBatch({"@echo off", line, "echo level %errorlevel%"});
  }
  StandinDrive drive_;
};

TEST_F(BatchRulesTest, EveryCommandSetsTheLevelAsCmdDoes) {
  fs::create_directories(drive_.work() / "Sub");
  WriteFile(drive_.work() / "a.ttf", "a");
  const struct {
    const char* line;
    int level;
  } cases[] = {
      {"copy a.ttf b.ttf >nul", 0},
      {"copy missing.ttf b.ttf >nul 2>nul", 1},
      {"move /y a.ttf Sub >nul", 0},
      {"move missing.ttf Sub 2>nul", 1},
      {"del Sub\\a.ttf", 0},
      {"del missing.ttf 2>nul", 1},
      {"dir %windir%\\fonts >nul", 0},
      {"dir %windir%\\fonts\\missing.ttf >nul 2>nul", 1},
      {"md Sub 2>nul", 1},
      {"md New", 0},
      {"rd New", 0},
      {"rd Missing 2>nul", 1},
      {"nosuch 2>nul", 9009},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunWithLevel(c.line).out, "level " + std::to_string(c.level) + "\n") << c.line;
  }
  // echo leaves the level of the command before it.
  EXPECT_EQ(drive_
                .RunBatch({"@echo off", "del missing.ttf 2>nul", "echo x >nul",
                           "echo level %errorlevel%"})
                .out,
            "level 1\n");
}

TEST_F(BatchRulesTest, AndRunsOnSuccessOrRunsOnFailure) {
  const struct {
    const char* line;
    const char* out;
  } cases[] = {
      {"dir %windir%\\fonts\\Old.ttf >nul && echo yes", "yes\n"},
      {"dir %windir%\\fonts\\New.ttf >nul 2>nul && echo yes", ""},
      {"dir %windir%\\fonts\\New.ttf >nul 2>nul || echo no", "no\n"},
      {"dir %windir%\\fonts\\Old.ttf >nul || echo no", ""},
      // (a && b) || c: a failed, so b is skipped and c runs.
      {"del missing.ttf 2>nul && echo b || echo c", "c\n"},
      // (a || b) && c: a succeeded, b is skipped, c runs.
      {"echo a || echo b && echo c", "a \nc\n"},  // echo keeps the blank
      // Inside quotes the operators are text.
      {"echo \"x && y\"", "\"x && y\"\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(drive_.RunBatch({"@echo off", c.line}).out, c.out) << c.line;
  // %errorlevel% is read when the line is, before any command of it runs.
  EXPECT_EQ(drive_.RunBatch({"@echo off", "del missing.ttf 2>nul || echo was %errorlevel%"}).out,
            "was 0\n");
}

TEST_F(BatchRulesTest, IfExistRunsTheRestOfTheLine) {
  fs::create_directories(drive_.work() / "Folder");
  const struct {
    const char* line;
    const char* out;
  } cases[] = {
      {"if exist \"%windir%\\fonts\\old.TTF\" echo there", "there\n"},
      {"if exist \"%windir%\\fonts\\New.ttf\" echo there", ""},
      {"if not exist \"%windir%\\fonts\\New.ttf\" echo absent", "absent\n"},
      {"if not exist \"%windir%\\fonts\\Old.ttf\" echo absent", ""},
      // A trailing backslash asks for a folder.
      {"if exist \"Folder\\\" echo folder", "folder\n"},
      {"if exist \"%windir%\\fonts\\Old.ttf\\\" echo folder", ""},
      {"if exist Folder echo plain", "plain\n"},
      // A false condition skips the whole rest, its "&&" and "||" included.
      {"if exist \"Missing\" echo a || echo b", ""},
      {"if exist \"Folder\" del missing.ttf 2>nul || echo b", "b\n"},
      {"if errorlevel 1 echo x", "命令语法不正确。\n"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(drive_.RunBatch({"@echo off", c.line}).out, c.out) << c.line;
  // The redirection belongs to the command: no file when it does not run.
  drive_.RunBatch({"@echo off", "if exist \"Missing\" echo x >made.txt"});
  EXPECT_FALSE(fs::exists(drive_.work() / "made.txt"));
}

TEST_F(BatchRulesTest, RedirectionsToNulAndToTheOtherHandle) {
  EXPECT_EQ(drive_.RunCommand("copy missing.ttf x.ttf >nul 2>NUL").out, "");
  EXPECT_FALSE(fs::exists(drive_.work() / "nul"));
  // ">file 2>&1" sends both there; "2>&1 >file" keeps errors on the screen.
  EXPECT_EQ(drive_.RunCommand("copy missing.ttf x.ttf >both.txt 2>&1").out, "");
  EXPECT_EQ(Utf8(ReadFile(drive_.work() / "both.txt")),
            "系统找不到指定的文件。\r\n已复制         0 个文件。\r\n");
  EXPECT_EQ(drive_.RunCommand("copy missing.ttf x.ttf 2>&1 >out.txt").out,
            "系统找不到指定的文件。\n");
  EXPECT_EQ(Utf8(ReadFile(drive_.work() / "out.txt")), "已复制         0 个文件。\r\n");
  EXPECT_EQ(drive_.RunCommand("dir missing.ttf >list.txt 2>errors.txt").out, "");
  EXPECT_EQ(Utf8(ReadFile(drive_.work() / "errors.txt")), "找不到文件\r\n");
}

TEST_F(BatchRulesTest, ARedirectionThatCannotBeWrittenStopsItsCommand) {
  const fs::path outside = drive_.work().parent_path() / "outside.txt";
  WriteFile(outside, "keep");
  fs::create_symlink(outside, drive_.work() / "link.txt");
  fs::create_directories(drive_.work() / "Folder");
  WriteFile(drive_.work() / "Folder" / "inside.txt", "x");
  const struct {
    const char* line;
    const char* message;
  } cases[] = {
      {"del %windir%\\fonts\\Old.ttf >link.txt", "拒绝访问。\n"},
      {"del %windir%\\fonts\\Old.ttf >>Folder", "拒绝访问。\n"},
      {"del %windir%\\fonts\\Old.ttf >C:\\Nowhere\\x.txt", "系统找不到指定的路径。\n"},
      {"del %windir%\\fonts\\Old.ttf 2>link.txt", "拒绝访问。\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RunWithLevel(c.line).out, std::string(c.message) + "level 1\n") << c.line;
  }
  EXPECT_EQ(ReadFile(outside), "keep");                    // never written through the link
  EXPECT_EQ(ReadFile(drive_.fonts() / "Old.ttf"), "old");  // the command never ran
  EXPECT_EQ(Names(drive_.work() / "Folder"), std::vector<std::string>{"inside.txt"});
}

TEST_F(BatchRulesTest, AnAppendGoesToTheFileTheNameHoldsNow) {
  // The interpreter keeps a file it appends to open for the next lines; each
  // way a batch gives the name to another file must be seen.
  WriteFile(drive_.work() / "New.txt", "new\r\n");
  fs::create_directories(drive_.work() / "Sub");
  drive_.RunBatch({
      "@echo off",
      "echo a>>Log.txt",
      "echo b>>Log.txt",
      "ren Log.txt Renamed.txt",
      "echo c>>Log.txt",
      "copy Log.txt C.txt >nul",
      "del Log.txt",
      "echo d>>Log.txt",
      "move /y New.txt Log.txt >nul",
      "echo e>>Log.txt",
      "copy Log.txt E.txt >nul",
      "echo f>Log.txt",
      "echo g>>Log.txt",
      "cd Sub",
      "echo h>>Log.txt",
      "cd ..",
      "echo i>>Log.txt",
  });
  const struct {
    const char* file;
    const char* bytes;
  } files[] = {
      {"Renamed.txt", "a\r\nb\r\n"},  {"C.txt", "c\r\n"},
      {"E.txt", "new\r\ne\r\n"},      {"Sub/Log.txt", "h\r\n"},
      {"Log.txt", "f\r\ng\r\ni\r\n"},
  };
  for (const auto& f : files) EXPECT_EQ(ReadFile(drive_.work() / f.file), f.bytes) << f.file;

  // A link put in the name's place is not written through.
  const fs::path outside = drive_.work().parent_path() / "outside.txt";
  WriteFile(outside, "keep");
  fs::create_symlink(outside, drive_.work() / "Link.txt");
  EXPECT_EQ(drive_
                .RunBatch({"@echo off", "echo j>>Log.txt", "move /y Link.txt Log.txt >nul",
                           "echo k>>Log.txt", "echo level %errorlevel%"})
                .out,
            "拒绝访问。\nlevel 1\n");
  EXPECT_EQ(ReadFile(outside), "keep");
}

TEST_F(BatchRulesTest, ContinuedLinesJoinAndDoNotRescan) {
  EXPECT_EQ(drive_.RunBatch({"@echo off", "echo one ^", "two \"^\" ^", "three"}).out,
            "one two \"^\" three\n");
  // A continuation inside quotes is text, and a line that ends the file ends
  // the joined line.
  EXPECT_EQ(drive_.RunBatch({"@echo off", "echo \"a^\"", "echo b^"}).out, "\"a^\"\nb\n");
}

}  // namespace
}  // namespace glyphdesk::testing
