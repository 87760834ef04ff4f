#include "common/text_file.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#if defined(_WIN32)
#include <windows.h>
#else  // POSIX
#include <unistd.h>
#endif

#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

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

/// Sends what the run-time error stop writes to standard output to standard
/// error, where a death test reads it.
void StopLinesToStandardError() {
#if defined(_WIN32)
  SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
#else  // POSIX
  dup2(STDERR_FILENO, STDOUT_FILENO);
#endif
}

TEST(TextFileDeathTest, FailuresEndInTheRuntimeErrorStopNamingTheFile) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "folder");
  dir.Write("draft.new", "x");
  struct Case {
    const char* what;
    std::function<void()> action;
    int exit_code;
    const char* names;  // the file named on the stop's first line
  } cases[] = {
      {"missing file", [] { TextFile().Reset("missing.txt"); }, 2, "missing\\.txt"},
      {"missing folder", [] { TextFile().Reset("nowhere\\missing.txt"); }, 3, "nowhere.missing"},
      {"a folder read as a file", [] { TextFile().Reset("folder"); }, 5, "folder"},
      {"a folder replaced by a file", [] { TextFile().Rewrite("folder"); }, 5, "folder"},
      {"a missing file renamed", [] { RenameTextFile("missing.txt", "x.txt"); }, 2,
       "missing\\.txt.*x\\.txt"},
      {"a folder replaced by a rename", [] { RenameTextFile("draft.new", "folder"); }, 5,
       "draft\\.new.*folder"},
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          StopLinesToStandardError();
          c.action();
        },
        ::testing::ExitedWithCode(c.exit_code), c.names)
        << c.what;
  }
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

TEST(TextFileDeathTest, AFullDiskStopsWithError112) {
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  EXPECT_EXIT(
      {
        StopLinesToStandardError();
        TextFile file;
        file.Rewrite("/dev/full");
        file.WriteLine("x");
        file.Close();
      },
      ::testing::ExitedWithCode(112), "/dev/full");
  // Left open by its owner, the file's last lines are not dropped unseen.
  EXPECT_EXIT(
      {
        TextFile file;
        file.Rewrite("/dev/full");
        file.WriteLine("x");
      },
      ::testing::ExitedWithCode(112), "");
}

}  // namespace
}  // namespace glyphdesk
