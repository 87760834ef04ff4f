// Names as Windows' file systems take them, followed by the interpreter:
// the length of a full path, letter case beyond ASCII, the read-only
// attribute, trailing dots and spaces. All through the real executable.
#include <gtest/gtest.h>

#include <filesystem>

#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

namespace fs = std::filesystem;

class WindowsNamesTest : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_INTERPRETER(); }
  StandinDrive drive_;
};

TEST_F(WindowsNamesTest, AFullPathOfMoreThan259CharactersIsTooLong) {
  // C:\<100 letters>\ takes 104 characters: a name of 155 makes 259, the
  // longest full path Windows carries (its null ends MAX_PATH, 260).
  const std::string folder(100, 'd');
  fs::create_directories(drive_.c() / folder / "x");
  const std::string base = "C:\\" + folder + "\\";
  const std::string fits = std::string(151, 'f') + ".ttf";
  const std::string too_long = std::string(152, 'f') + ".ttf";
  // Chinese characters count one each, as in UTF-16, whatever their bytes.
  const std::string chinese_too_long = "宋" + std::string(151, 'f') + ".ttf";
  WriteFile(drive_.c() / folder / fits, "font");
  WriteFile(drive_.work() / "a.ttf", "a");
  const struct {
    std::string line;
    std::string out;  // UTF-8, then the errorlevel
  } cases[] = {
      {"copy a.ttf \"" + base + too_long + "\"", "文件名过长。\n已复制         0 个文件。\n1"},
      {"copy a.ttf \"" + base + chinese_too_long + "\"",
       "文件名过长。\n已复制         0 个文件。\n1"},
      {"move a.ttf \"" + base + too_long + "\"", "文件名过长。\n1"},
      {"del \"" + base + too_long + "\"", "文件名过长。\n1"},
      {"ren \"" + base + fits + "\" \"" + too_long + "\"", "文件名过长。\n1"},
      // ".." is taken away before the path is measured.
      {"copy a.ttf \"" + base + "x\\..\\" + too_long + "\"",
       "文件名过长。\n已复制         0 个文件。\n1"},
      {"copy \"" + base + fits + "\" \"" + base + "x\\..\\g" + fits.substr(1) + "\"",
       "已复制         1 个文件。\n0"},
  };
  for (const auto& c : cases) {
    const RunResult run = drive_.RunBatch({"@echo off", Gbk(c.line), "echo %errorlevel%"});
    EXPECT_EQ(run.out, c.out + "\n") << c.line;
  }
  EXPECT_EQ(ReadFile(drive_.work() / "a.ttf"), "a");
  EXPECT_EQ(ReadFile(drive_.c() / folder / fits), "font");

  // A file whose path in a folder would be too long: neither copied nor
  // moved into it.
  const std::string deep = std::string(150, 'e');
  WriteFile(drive_.work() / (std::string(104, 'n') + ".ttf"), "n");
  fs::create_directories(drive_.c() / deep);
  for (const char* command : {"copy", "move"}) {
    const RunResult run = drive_.RunBatch(
        {"@echo off",
         std::string(command) + " " + std::string(104, 'n') + ".ttf C:\\" + deep + "\\",
         "echo %errorlevel%"});
    EXPECT_EQ(run.out.substr(0, run.out.find('\n')), "文件名过长。") << command;
    EXPECT_EQ(run.out.substr(run.out.size() - 2), "1\n") << command;
  }
  EXPECT_TRUE(Names(drive_.c() / deep).empty());

  // dir of such a path names no other folder: the volume lines and the
  // message, and a failure.
  const RunResult listed =
      drive_.RunBatch({"@echo off", "dir \"" + base + too_long + "\"", "echo %errorlevel%"});
  EXPECT_NE(listed.out.find("文件名过长。\n"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.find("的目录"), std::string::npos) << listed.out;
  EXPECT_EQ(listed.out.substr(listed.out.size() - 2), "1\n");
}

TEST_F(WindowsNamesTest, LetterCaseIsOneBeyondAscii) {
  fs::create_directories(drive_.fonts());
  WriteFile(drive_.fonts() / "ＡＢ.ttf", "ab");
  WriteFile(drive_.fonts() / "Ж.ttf", "zh");
  WriteFile(drive_.fonts() / "x.ttf", "x");
  const struct {
    const char* line;
    const char* out;
  } cases[] = {
      {"if exist C:\\Windows\\Fonts\\ａｂ.ttf echo there", "there\n0"},
      {"ren C:\\Windows\\Fonts\\x.ttf ж.ttf", "存在一个重名文件，或是找不到文件。\n1"},
      {"copy C:\\Windows\\Fonts\\x.ttf C:\\Windows\\Fonts\\ж.TTF", "已复制         1 个文件。\n0"},
      {"del C:\\Windows\\Fonts\\ａｂ.ttf", "0"},
  };
  for (const auto& c : cases) {
    const RunResult run = drive_.RunBatch({"@echo off", Gbk(c.line), "echo %errorlevel%"});
    EXPECT_EQ(run.out, std::string(c.out) + "\n") << c.line;
  }
  // The copy replaced the file under its own name; nothing else is there.
  EXPECT_EQ(Names(drive_.fonts()), (std::vector<std::string>{"x.ttf", "Ж.ttf"}));
  EXPECT_EQ(ReadFile(drive_.fonts() / "Ж.ttf"), "x");
}

TEST_F(WindowsNamesTest, TrailingDotsAndSpacesAreDropped) {
  WriteFile(drive_.work() / "a.ttf", "a");
  const struct {
    const char* line;
    const char* out;  // then the errorlevel
  } cases[] = {
      {"copy a.ttf \"t.ttf.\"", "已复制         1 个文件。\n0"},
      {"echo u>\"u.ttf . \"", "0"},
      {"md \"folder.\"", "0"},
      {"copy a.ttf \"folder.\\in.ttf\"", "已复制         1 个文件。\n0"},
      {"ren t.ttf \"r.ttf..\"", "0"},
      {"if exist \"r.ttf \" echo there", "there\n0"},
      {"del \"u.ttf.\"", "0"},
      {"copy a.ttf \"...\"", "文件名、目录名或卷标语法不正确。\n已复制         0 个文件。\n1"},
  };
  for (const auto& c : cases) {
    const RunResult run = drive_.RunBatch({"@echo off", Gbk(c.line), "echo %errorlevel%"});
    EXPECT_EQ(run.out, std::string(c.out) + "\n") << c.line;
  }
  EXPECT_EQ(Names(drive_.work()),
            (std::vector<std::string>{"Open.bat", "a.ttf", "folder", "r.ttf"}));
  EXPECT_EQ(Names(drive_.work() / "folder"), std::vector<std::string>{"in.ttf"});
}

bool ReadOnly(const fs::path& path) {
  return (fs::status(path).permissions() & fs::perms::owner_write) == fs::perms::none;
}

TEST_F(WindowsNamesTest, AReadOnlyFileIsKeptFromDeletionAndReplacement) {
  // The owner's write permission stands for the attribute; the checks go by
  // it, so they hold for the administrator too.
  fs::create_directories(drive_.c() / "sub");
  WriteFile(drive_.work() / "ro.ttf", "ro");
  WriteFile(drive_.work() / "other.ttf", "other");
  const struct {
    const char* line;
    const char* out;  // then the errorlevel
  } cases[] = {
      {"attrib +r ro.ttf", "0"},
      {"attrib ro.ttf", "A    R       C:\\work\\ro.ttf\n0"},
      {"del ro.ttf", "拒绝访问。\n1"},
      {"copy other.ttf ro.ttf", "拒绝访问。\n已复制         0 个文件。\n1"},
      {"move /y other.ttf ro.ttf", "拒绝访问。\n1"},
      {"copy ro.ttf C:\\sub\\copy.ttf", "已复制         1 个文件。\n0"},
      {"move ro.ttf C:\\sub", "移动了         1 个文件。\n0"},
      {"ren C:\\sub\\ro.ttf renamed.ttf", "0"},
      {"copy other.ttf C:\\sub", "已复制         1 个文件。\n0"},
      {"attrib -r C:\\sub\\copy.ttf", "0"},
      {"del C:\\sub\\copy.ttf", "0"},
      {"attrib +r C:\\sub\\missing.ttf", "找不到文件 - C:\\sub\\missing.ttf\n1"},
  };
  for (const auto& c : cases) {
    const RunResult run = drive_.RunBatch({"@echo off", Gbk(c.line), "echo %errorlevel%"});
    if (std::string(c.line).rfind("attrib ro", 0) == 0) {
      // The current directory's own Windows path differs from run to run.
      EXPECT_EQ(run.out.substr(0, 13), "A    R       ") << c.line;
      continue;
    }
    EXPECT_EQ(run.out, std::string(c.out) + "\n") << c.line;
  }
  EXPECT_EQ(ReadFile(drive_.work() / "other.ttf"), "other");
  EXPECT_EQ(Names(drive_.c() / "sub"), (std::vector<std::string>{"other.ttf", "renamed.ttf"}));
  EXPECT_TRUE(ReadOnly(drive_.c() / "sub" / "renamed.ttf")) << "move and ren carry it";
  EXPECT_EQ(ReadFile(drive_.c() / "sub" / "renamed.ttf"), "ro");
  EXPECT_FALSE(ReadOnly(drive_.c() / "sub" / "other.ttf"));
}

}  // namespace
}  // namespace glyphdesk::testing
