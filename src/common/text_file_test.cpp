#include "common/text_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

#include "common/runtime_error.h"
#include "common/short_text.h"
#include "platform/error_text.h"
#include "support/run_failure.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

using testing::FailureOf;
using testing::TempDir;

std::vector<std::string> ReadAllLines(int count) {
  TextFile file;
  file.Reset("in.txt");
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back(file.ReadLine().Str());
  file.Close();
  return lines;
}

TEST(TextFileTest, ReadsLinesByTheLineRules) {
  const std::string long_line = std::string(255, 'a') + "TAIL";
  struct Case {
    const char* what;
    std::string bytes;
    std::vector<std::string> lines;  // four reads
  } cases[] = {
      {"CR LF", "one\r\ntwo\r\n", {"one", "two", "", ""}},
      {"LF", "one\ntwo\n", {"one", "two", "", ""}},
      {"CR", "one\rtwo\r", {"one", "two", "", ""}},
      {"no line end", "one\r\ntwo", {"one", "two", "", ""}},
      {"LF CR is two ends", "one\n\rtwo", {"one", "", "two", ""}},
      {"empty lines", "\r\n\r\nx", {"", "", "x", ""}},
      {"byte 26 ends the file", "one\r\ntw\x1Ao\r\nthree\r\n", {"one", "tw", "", ""}},
      {"cut at 255 bytes, rest skipped",
       long_line + "\r\nnext\r\n",
       {std::string(255, 'a'), "next", "", ""}},
      {"empty file", "", {"", "", "", ""}},
  };
  for (const Case& c : cases) {
    TempDir dir;
    dir.Write("in.txt", c.bytes);
    EXPECT_EQ(ReadAllLines(4), c.lines) << c.what;
  }
}

TEST(TextFileTest, AWholeLineIsReadPastTheBufferAndBy255Bytes) {
  TempDir dir;
  // Longer than the read buffer, so that the line is gathered from several reads.
  const std::string very_long(40000, 'x');
  const std::string long_line = std::string(255, 'a') + "TAIL";
  dir.Write("in.txt", long_line + "\r\n" + very_long +
                          "\nlast\x1A"
                          "after");
  TextFile file;
  file.Reset("in.txt");
  std::string line;
  for (const std::string& expected : {long_line, very_long, std::string("last")}) {
    file.ReadWholeLine(&line);
    EXPECT_EQ(line, expected);
  }
  EXPECT_TRUE(file.Eof());
  file.ReadWholeLine(&line);
  EXPECT_EQ(line, "");
  file.Close();
}

TEST(TextFileTest, EofAfterTheLastLineOrAtByte26) {
  TempDir dir;
  dir.Write("in.txt", "a\r\nb\x1Arest");
  TextFile file;
  file.Reset("in.txt");
  EXPECT_FALSE(file.Eof());
  file.ReadLine();
  EXPECT_FALSE(file.Eof());
  EXPECT_EQ(file.ReadLine().Str(), "b");
  EXPECT_TRUE(file.Eof());
  file.Close();
}

TEST(TextFileTest, WritesLinesWithCrLfAndReplacesAFileOfAnyCase) {
  TempDir dir;
  dir.Write("OPEN.BAT", "old contents that must go");
  TextFile file;
  file.Rewrite("Open.bat");
  file.Write("@echo");
  file.Write(" off");
  file.WriteLine();
  file.WriteLine("x");
  file.Close();
  EXPECT_EQ(dir.Read("OPEN.BAT"), "@echo off\r\nx\r\n");
  EXPECT_FALSE(dir.Exists("Open.bat") && dir.Exists("OPEN.BAT") &&
               dir.Read("Open.bat") != dir.Read("OPEN.BAT"));
}

TEST(TextFileTest, OpensAnExistingFileWhateverItsLetterCase) {
  TempDir dir;
  dir.Write("tmp.TXT", "found\r\n");
  TextFile file;
  file.Reset("Tmp.Txt");
  EXPECT_EQ(file.ReadLine().Str(), "found");
  file.Close();
}

TEST(TextFileTest, ARenameReplacesTheFileOfAnyLetterCase) {
  TempDir dir;
  dir.Write("draft.new", "new");
  dir.Write("REPORT.TXT", "old");
  RenameTextFile("Draft.New", "Report.Txt");
  EXPECT_FALSE(dir.Exists("draft.new"));
  EXPECT_EQ(dir.Read("REPORT.TXT"), "new");
  dir.Write("second.new", "newer");
  RenameTextFile("second.new", "fresh.txt");
  EXPECT_EQ(dir.Read("fresh.txt"), "newer") << "a name that was not there is made";
}

/// The message of a failure to do `what` (UTF-8): "`what`：" and the
/// system's words for the error.
std::string MessageFor(std::u8string_view what, int windows_error) {
  return Gbk(what).Str() + Gbk(u8"：").Str() + platform::SystemErrorText(windows_error);
}

TEST(TextFileTest, AFailureNamesTheFileWhatWasDoneAndWhy) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  dir.Write("draft.new", "x");
  struct Case {
    std::function<void()> action;
    int number;
    std::u8string_view what;
  } cases[] = {
      {[] { TextFile().Reset("missing.txt"); }, 2, u8"无法打开文件 missing.txt"},
      {[] { TextFile().Reset("nowhere\\missing.txt"); }, 3, u8"无法打开文件 nowhere\\missing.txt"},
      {[] { TextFile().Reset("folder"); }, 5, u8"无法打开文件 folder"},
      {[] { TextFile().Rewrite("folder"); }, 5, u8"无法创建文件 folder"},
      {[] { RenameTextFile("missing.txt", "x.txt"); }, 2, u8"无法将文件 missing.txt 改名为 x.txt"},
      {[] { RenameTextFile("draft.new", "folder"); }, 5, u8"无法将文件 draft.new 改名为 folder"},
      {[] { TextFile().Close(); }, 6, u8"无法关闭文件 "},
  };
  for (const Case& c : cases) {
    const RunFailure failure = FailureOf(c.action);
    const std::string what(c.what.begin(), c.what.end());
    EXPECT_EQ(failure.Number(), c.number) << what;
    EXPECT_EQ(failure.message, MessageFor(c.what, c.number)) << what;
  }
  EXPECT_EQ(dir.Read("draft.new"), "x");
}

TEST(TextFileTest, AFileItsOwnerLeavesOpenKeepsEveryLineWritten) {
  TempDir dir;
  {
    TextFile file;
    file.Rewrite("left.txt");
    file.WriteLine("first");
    file.Write("second");
  }
  EXPECT_EQ(dir.Read("left.txt"), "first\r\nsecond");
}

TEST(TextFileTest, AFailureOnItsWayUpLeavesAFileWithWhatReachedIt) {
  TempDir dir;
  const std::string block(20000, 'x');  // more than is held back
  EXPECT_EQ(FailureOf([&block] {
              TextFile file;
              file.Rewrite("half.txt");
              file.Write(block);
              file.WriteLine("held back");
              throw RunFailure(112, "");
            }).Number(),
            112);
  EXPECT_EQ(dir.Read("half.txt"), block) << "what was still held back is not written";
}

TEST(TextFileTest, AFullDiskFailsWithError112) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  const std::string block(20000, 'x');
  struct Case {
    const char* what;
    std::function<void()> action;
  } cases[] = {
      {"closed",
       [] {
         TextFile file;
         file.Rewrite("/dev/full");
         file.WriteLine("x");
         file.Close();
       }},
      // Left open by its owner, the file's last lines are not dropped unseen.
      {"left open",
       [] {
         TextFile file;
         file.Rewrite("/dev/full");
         file.WriteLine("x");
       }},
      // The write fails before Close: the file, destroyed on the failure's
      // way up, does not fail a second time.
      {"a write on the way",
       [&block] {
         TextFile file;
         file.Rewrite("/dev/full");
         file.Write(block);
       }},
  };
  for (const Case& c : cases) {
    const RunFailure failure = FailureOf(c.action);
    EXPECT_EQ(failure.Number(), 112) << c.what;
    EXPECT_EQ(failure.message, MessageFor(u8"无法写入文件 /dev/full", 112)) << c.what;
  }
}

}  // namespace
}  // namespace glyphdesk
