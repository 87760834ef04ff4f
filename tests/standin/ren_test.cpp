// ren: the step that gives a font its name in the fonts folder, which may
// never replace a file that is there.
#include <gtest/gtest.h>

#include <filesystem>

#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

namespace fs = std::filesystem;

class RenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_INTERPRETER();
    fs::create_directories(drive_.fonts());
    WriteFile(drive_.fonts() / "~work.tmp", "new");
    WriteFile(drive_.fonts() / "Taken.ttf", "old");
  }
  /// Runs `line` and prints its %errorlevel%.
  std::string Run(const std::string& line) {
    return drive_.RunBatch({"@echo off", line, "echo %errorlevel%"}).out;
  }
  StandinDrive drive_;
};

TEST_F(RenTest, RenamesInPlace) {
  EXPECT_EQ(Run("ren \"%windir%\\fonts\\~WORK.tmp\" \"New Font.ttf\""), "0\n");
  EXPECT_EQ(Names(drive_.fonts()), (std::vector<std::string>{"New Font.ttf", "Taken.ttf"}));
  EXPECT_EQ(ReadFile(drive_.fonts() / "New Font.ttf"), "new");
  // Only the letter case changes: the same file keeps its place.
  EXPECT_EQ(Run("ren \"%windir%\\fonts\\taken.ttf\" \"TAKEN.TTF\""), "0\n");
  EXPECT_EQ(Names(drive_.fonts()), (std::vector<std::string>{"New Font.ttf", "TAKEN.TTF"}));
}

TEST_F(RenTest, RefusesATakenNameAMissingSourceAndAPath) {
  const struct {
    const char* line;
    const char* out;
  } cases[] = {
      {"ren \"%windir%\\fonts\\~work.tmp\" \"Taken.ttf\"",
       "存在一个重名文件，或是找不到文件。\n1\n"},
      {"ren \"%windir%\\fonts\\~work.tmp\" \"TAKEN.TTF\"",
       "存在一个重名文件，或是找不到文件。\n1\n"},
      {"ren \"%windir%\\fonts\\Missing.tmp\" \"Any.ttf\"",
       "存在一个重名文件，或是找不到文件。\n1\n"},
      {"ren \"C:\\Nowhere\\~work.tmp\" \"Any.ttf\"", "系统找不到指定的路径。\n1\n"},
      {"ren \"%windir%\\fonts\\~work.tmp\" \"C:\\Any.ttf\"", "命令语法不正确。\n1\n"},
      {"ren \"%windir%\\fonts\\~work.tmp\" \"sub\\Any.ttf\"", "命令语法不正确。\n1\n"},
      {"ren \"%windir%\\fonts\\~work.tmp\"", "命令语法不正确。\n1\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(Run(c.line), c.out) << c.line;
  EXPECT_EQ(Names(drive_.fonts()), (std::vector<std::string>{"Taken.ttf", "~work.tmp"}));
  EXPECT_EQ(ReadFile(drive_.fonts() / "Taken.ttf"), "old");
}

TEST_F(RenTest, ALinkInTheWayIsNotReplacedEither) {
  const fs::path outside = drive_.work().parent_path() / "elsewhere.ttf";
  fs::create_symlink(outside, drive_.fonts() / "Dangling.ttf");  // points at nothing
  EXPECT_EQ(Run("ren \"%windir%\\fonts\\~work.tmp\" \"Dangling.ttf\""),
            "存在一个重名文件，或是找不到文件。\n1\n");
  EXPECT_TRUE(fs::is_symlink(drive_.fonts() / "Dangling.ttf"));
  EXPECT_FALSE(fs::exists(outside));
}

}  // namespace
}  // namespace glyphdesk::testing
