#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "batch/checks.h"
#include "batch/command_runner.h"
#include "common/folders.h"
#include "inventory/listing_fixture.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

namespace fs = std::filesystem;
using testing::FileLine;
using testing::GbkOf;
using testing::ListingHeading;

const char kSummary[] = "               1 File(s)             10 bytes";

/// Answers of checks of "a.ttf" (and "b.ttf"), as the checks file holds them.
TEST(CheckAnswersTest, AStatusAnswerKeepsWhatWasSaidSinceTheOpening) {
  // Older text before the opening line is no answer's; a status answer
  // keeps the first line said before its mark.
  const std::string text = std::string("stale\r\n::t:open::\r\n") + "\r\n" +
                           GbkOf("拒绝访问。\r\n") + "::t:0:1::\r\n::t:1:0::\r\n";
  const std::vector<FileCheck> answers = ReadCheckAnswers(text, "t", {"", ""});
  ASSERT_EQ(answers.size(), 2u);
  EXPECT_EQ(answers[0].status, "1");
  EXPECT_EQ(answers[0].said, GbkOf("拒绝访问。"));
  EXPECT_EQ(answers[1].status, "0");
  EXPECT_EQ(answers[1].said, "");
}

TEST(CheckAnswersTest, OnlyAWholeAnswerOfThisBatchIsEvidence) {
  const std::string entry = FileLine("2008-04-14", "A.TTF", 10);
  const std::string folder_listing =
      GbkOf(" 驱动器 C 中的卷没有标签。\r\n\r\n C:\\Windows\\Fonts\\a.ttf 的目录\r\n\r\n") +
      testing::DirLine("2008-04-14", ".") + "\r\n" + testing::DirLine("2008-04-14", "..") + "\r\n" +
      kSummary + "\r\n";
  const std::string listed = ListingHeading() + entry + "\r\n" + kSummary + "\r\n";
  const std::string missing = ListingHeading() + GbkOf("找不到文件") + "\r\n";
  struct Case {
    const char* what;
    std::string text;
    Presence presence;
  } cases[] = {
      {"listed whole", listed + "::t:0:0::\r\n", Presence::kPresent},
      {"no such file", missing + "::t:0:1::\r\n", Presence::kAbsent},
      {"no such folder", GbkOf("系统找不到指定的路径。\r\n") + "::t:0:1::\r\n", Presence::kAbsent},
      {"English interpreter", ListingHeading() + "File Not Found\r\n::t:0:1::\r\n",
       Presence::kAbsent},
      {"Wine's interpreter, with a full stop",
       ListingHeading() + GbkOf("找不到文件。\r\n") + "::t:0:1::\r\n", Presence::kAbsent},
      {"a folder of the name lists its own entries", folder_listing + "::t:0:0::\r\n",
       Presence::kFolder},
      // Wine's dir of a path too long for Windows says so, then lists the
      // current folder with success: that folder is not the one asked about.
      {"another folder listed after a message",
       GbkOf("文件名过长。\r\n 驱动器 C 中的卷没有标签。\r\n\r\nDirectory of C:\\work\r\n\r\n") +
           testing::DirLine("2008-04-14", ".") + "\r\n" + testing::DirLine("2008-04-14", "..") +
           "\r\n" + entry + "\r\n" + kSummary + "\r\n::t:0:0::\r\n",
       Presence::kUnknown},
      {"a listing with no heading", entry + "\r\n" + kSummary + "\r\n::t:0:0::\r\n",
       Presence::kUnknown},
      {"cut before its summary", ListingHeading() + entry + "\r\n::t:0:0::\r\n",
       Presence::kUnknown},
      {"cut before its mark", listed, Presence::kUnknown},
      {"a mark cut within", listed + "::t:0:0", Presence::kUnknown},
      {"an empty file", "", Presence::kUnknown},
      {"an answer of an earlier batch", listed + "::s:0:0::\r\n", Presence::kUnknown},
      {"not found with a status of success", missing + "::t:0:0::\r\n", Presence::kUnknown},
      {"not found, yet an entry listed", missing + entry + "\r\n::t:0:1::\r\n", Presence::kUnknown},
      {"another name listed (a short name's file)",
       ListingHeading() + FileLine("2008-04-14", "ALONGNAME.TTF", 10) + "\r\n" + kSummary +
           "\r\n::t:0:0::\r\n",
       Presence::kUnknown},
      {"an unknown message", ListingHeading() + GbkOf("拒绝访问。\r\n") + "::t:0:1::\r\n",
       Presence::kUnknown},
  };
  for (const Case& c : cases) {
    const std::vector<FileCheck> answers = ReadCheckAnswers(c.text, "t", {"a.ttf"});
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(answers[0].presence, c.presence) << c.what;
    if (c.presence == Presence::kPresent) {
      EXPECT_EQ(answers[0].size.Str(), "10") << c.what;
    }
  }
}

TEST(CheckAnswersTest, APathTooLongForWindowsIsSaidSo) {
  // Windows says so alone; Wine says so and lists the current folder.
  for (const std::string& text :
       {GbkOf("文件名过长。\r\n") + "::t:0:1::\r\n",
        GbkOf("文件名过长。\r\n\r\nDirectory of C:\\work\r\n\r\n") +
            testing::DirLine("2008-04-14", ".") + "\r\n" + kSummary + "\r\n::t:0:0::\r\n"}) {
    const FileCheck answer = ReadCheckAnswers(text, "t", {"a.ttf"})[0];
    EXPECT_EQ(answer.presence, Presence::kUnknown);
    EXPECT_TRUE(answer.too_long);
  }
}

TEST(CheckAnswersTest, AFileCountsOnlyInTheFolderAsked) {
  const std::string listed = ListingHeading() + FileLine("2008-04-14", "a.ttf", 10) + "\r\n" +
                             kSummary + "\r\n::t:0:0::\r\n";
  const struct {
    const char* folder;
    Presence presence;
  } cases[] = {
      {"Fonts", Presence::kPresent},
      {"FONTS", Presence::kPresent},
      {"", Presence::kPresent},  // a relative path's: the current folder
      {"DFonts", Presence::kUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReadCheckAnswers(listed, "t", {"a.ttf"}, {c.folder})[0].presence, c.presence)
        << c.folder;
  }
}

TEST(CheckAnswersTest, AnswersKeepTheirOrderAndACutOneLeavesTheRestUnknown) {
  const std::string listed =
      ListingHeading() + FileLine("2008-04-14", "b.ttf", 7) + "\r\n" + kSummary + "\r\n";
  const std::string text = GbkOf("找不到文件\r\n") + "::t:0:1::\r\n" + listed + "::t:1:0::\r\n" +
                           "::t:2:0::\r\n" + listed;
  const std::vector<FileCheck> answers =
      ReadCheckAnswers(text, "t", {"a.ttf", "b.ttf", "", "b.ttf"});
  EXPECT_EQ(answers[0].presence, Presence::kAbsent);
  EXPECT_EQ(answers[1].presence, Presence::kPresent);
  EXPECT_EQ(answers[1].size.Str(), "7");
  EXPECT_EQ(answers[2].status, "0") << "a status alone";
  EXPECT_EQ(answers[3].presence, Presence::kUnknown) << "its mark never came";
  EXPECT_EQ(answers[3].status, "");
}

#if !defined(_WIN32)
/// Checks run by the real stand-in interpreter on a temporary drive C:.
struct ChecksTest : ::testing::Test {
  void SetUp() override {
    setenv("GLYPHDESK_DRIVE_C", (drive.path() / "c").c_str(), 1);
    fs::create_directories(fonts);
    fs::create_directories(drive.path() / "work");
    fs::current_path(drive.path() / "work");
  }
  void TearDown() override { unsetenv("GLYPHDESK_DRIVE_C"); }
  testing::TempDir drive;
  fs::path fonts = drive.path() / "c/Windows/Fonts";
  testing::TestScreen screen;
};

TEST_F(ChecksTest, TheInterpreterAnswersForOneNameEach) {
  testing::TempDir::WriteFile(fonts / "Arial.TTF", std::string(1234, 'a'));
  testing::TempDir::WriteFile(fonts / "My 100% Font.ttf", "xyz");
  fs::create_directory(fonts / "sub.ttf");
  struct Case {
    const char* folder;
    std::string name;
    Presence presence;
    const char* size;
  } cases[] = {
      {kFontsFolder, "arial.ttf", Presence::kPresent, "1234"},
      {kFontsFolder, "My 100% Font.ttf", Presence::kPresent, "3"},
      {kFontsFolder, "Arial.TTF.bak", Presence::kAbsent, ""},
      {kFontsFolder, "sub.ttf", Presence::kFolder, ""},
      {kBackupFolder, "arial.ttf", Presence::kAbsent, ""},  // no such folder
  };
  std::vector<std::string> lines;
  Checks checks(screen.runner().work_names());
  for (const Case& c : cases) checks.Ask(c.folder, c.name, &lines);
  const int64_t runs = screen.runner().BatchRuns();
  screen.runner().RunBatchLines(lines);
  EXPECT_EQ(screen.runner().BatchRuns(), runs + 1) << "every check in one batch file";
  const std::vector<FileCheck> answers = checks.Read().All();
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(answers[i].presence, cases[i].presence) << cases[i].name;
    EXPECT_EQ(answers[i].size.Str(), cases[i].size) << cases[i].name;
  }
  // A second batch never reads the first one's answers as its own.
  Checks later(screen.runner().work_names());
  std::vector<std::string> none;
  later.Ask(kFontsFolder, "arial.ttf", &none);
  EXPECT_EQ(later.Read().All()[0].presence, Presence::kUnknown);
}
#endif

}  // namespace
}  // namespace glyphdesk
