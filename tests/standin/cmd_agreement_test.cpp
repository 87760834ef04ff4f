// Where the interpreter once parted from the Windows command interpreter:
// destinations that end in a backslash, links, the directory a batch file
// runs in, two names of one file, a copy killed half way, dates far from
// today, and a drive C: folder that cannot be made. All through the real
// executable.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

namespace fs = std::filesystem;

class CmdAgreementTest : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_INTERPRETER(); }
  StandinDrive drive_;
};

/// The names in `folder` that the interpreter's work files have.
std::vector<std::string> WorkFiles(const fs::path& folder) {
  std::vector<std::string> found;
  for (const std::string& name : Names(folder)) {
    if (name.rfind(".glyphdesk-cmd-", 0) == 0) found.push_back(name);
  }
  return found;
}

TEST_F(CmdAgreementTest, ADestinationEndingInABackslashMustBeAFolder) {
  WriteFile(drive_.work() / "a.ttf", "a");
  WriteFile(drive_.c() / "file.txt", "f");
  const struct {
    const char* line;
    const char* out;
  } cases[] = {
      {"copy a.ttf C:\\nofolder\\", "系统找不到指定的路径。\n已复制         0 个文件。\n"},
      {"move a.ttf C:\\nofolder\\", "系统找不到指定的路径。\n"},
      {"move /y a.ttf C:\\nofolder\\", "系统找不到指定的路径。\n"},
      {"copy a.ttf C:\\file.txt\\", "系统找不到指定的路径。\n已复制         0 个文件。\n"},
      {"move a.ttf C:\\file.txt\\", "系统找不到指定的路径。\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drive_.RunCommand(c.line).out, c.out) << c.line;
    EXPECT_EQ(ReadFile(drive_.work() / "a.ttf"), "a") << c.line;
    EXPECT_EQ(ReadFile(drive_.c() / "file.txt"), "f") << c.line;
    EXPECT_FALSE(fs::exists(drive_.c() / "nofolder")) << c.line;
  }
  // A folder that is there takes the file, backslash or not.
  fs::create_directories(drive_.c() / "Folder");
  EXPECT_EQ(drive_.RunCommand("copy a.ttf C:\\folder\\").out, "已复制         1 个文件。\n");
  EXPECT_EQ(drive_.RunCommand("move a.ttf C:\\Folder\\moved\\").out, "系统找不到指定的路径。\n");
  EXPECT_EQ(drive_.RunCommand("move a.ttf C:\\FOLDER\\").out, "移动了         1 个文件。\n");
  EXPECT_EQ(Names(drive_.c() / "Folder"), std::vector<std::string>{"a.ttf"});
}

TEST_F(CmdAgreementTest, DelOfALinkDeletesNothingBehindIt) {
  const fs::path outside = drive_.work().parent_path() / "outside";
  fs::create_directories(outside);
  WriteFile(outside / "keep.ttf", "k");
  fs::create_directory_symlink(outside, drive_.c() / "dirlink");
  fs::create_symlink(outside / "keep.ttf", drive_.c() / "filelink");
  EXPECT_EQ(drive_.RunCommand("del /q C:\\dirlink").out, "");
  EXPECT_EQ(drive_.RunCommand("del C:\\DirLink2 C:\\filelink").out, "找不到 C:\\DirLink2\n");
  EXPECT_EQ(Names(outside), std::vector<std::string>{"keep.ttf"});
  EXPECT_FALSE(fs::exists(fs::symlink_status(drive_.c() / "dirlink")));
  EXPECT_FALSE(fs::exists(fs::symlink_status(drive_.c() / "filelink")));
}

TEST_F(CmdAgreementTest, TheCurrentDirectoryAndTheFoldersAboveItAreInUse) {
  const std::string in_use = "另一个程序正在使用此文件，进程无法访问。\n";
  fs::create_directories(drive_.c() / "outer" / "inner");
  WriteFile(drive_.c() / "outer" / "inner" / "a.ttf", "a");
  const struct {
    std::vector<std::string> lines;
    std::string out;
  } cases[] = {
      {{"@echo off", "rd /s /q ."}, in_use},
      {{"@echo off", "rd /s /q \"" + drive_.work().string() + "\""}, in_use},
      {{"@echo off", "rd /s /q .."}, in_use},
      {{"@echo off", "C:", "cd \\outer\\inner", "rd /s /q C:\\outer"}, in_use},
      {{"@echo off", "C:", "cd \\outer\\inner", "rd /s /q ."}, in_use},
      {{"@echo off", "C:", "cd \\outer", "rd inner"}, "目录不是空的。\n"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(drive_.RunBatch(c.lines).out, c.out) << c.lines.back();
    EXPECT_TRUE(fs::exists(drive_.work() / "Open.bat")) << c.lines.back();
    EXPECT_EQ(ReadFile(drive_.c() / "outer" / "inner" / "a.ttf"), "a") << c.lines.back();
  }
  // Once the batch has left it, the folder may go.
  EXPECT_EQ(
      drive_.RunBatch({"@echo off", "C:", "cd \\outer\\inner", "cd \\", "rd /s /q outer"}).out, "");
  EXPECT_FALSE(fs::exists(drive_.c() / "outer"));
}

TEST_F(CmdAgreementTest, AMoveBetweenTwoNamesOfOneFileMovesNothing) {
  WriteFile(drive_.work() / "a.ttf", "a");
  fs::create_hard_link(drive_.work() / "a.ttf", drive_.work() / "hard.ttf");
  fs::create_directories(drive_.work() / "sub");
  fs::create_hard_link(drive_.work() / "a.ttf", drive_.work() / "sub" / "a.ttf");
  for (const char* line : {"move a.ttf hard.ttf", "move /y a.ttf HARD.TTF", "move a.ttf sub"}) {
    EXPECT_EQ(drive_.RunCommand(line).out, "拒绝访问。\n") << line;
    EXPECT_EQ(Names(drive_.work()), (std::vector<std::string>{"a.ttf", "hard.ttf", "sub"})) << line;
  }
  EXPECT_EQ(Names(drive_.work() / "sub"), std::vector<std::string>{"a.ttf"});
  // One name of a file in another letter case is still a rename.
  EXPECT_EQ(drive_.RunCommand("move hard.ttf HARD.TTF").out, "移动了         1 个文件。\n");
  EXPECT_TRUE(fs::exists(drive_.work() / "HARD.TTF"));
}

TEST_F(CmdAgreementTest, ACopyKilledHalfWayLeavesNoWorkFile) {
  fs::create_directories(drive_.fonts());
  WriteFile(drive_.work() / "big.ttf", std::string(1 << 20, 'b'));
  // The copy passes the file-size limit after 64 KiB and is killed there.
  struct rlimit before {};
  getrlimit(RLIMIT_FSIZE, &before);
  struct rlimit limit = before;
  limit.rlim_cur = 64 * 1024;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const RunResult killed = drive_.RunCommand("copy big.ttf %windir%\\fonts");
  setrlimit(RLIMIT_FSIZE, &before);
  EXPECT_EQ(killed.status, -1) << killed.out;
  // Where the work file had no name, nothing is left at all; else the next
  // copy into the folder clears it.
  WriteFile(drive_.work() / "small.ttf", "s");
  EXPECT_EQ(drive_.RunCommand("copy small.ttf %windir%\\fonts").out, "已复制         1 个文件。\n");
  EXPECT_EQ(Names(drive_.fonts()), std::vector<std::string>{"small.ttf"});
}

TEST_F(CmdAgreementTest, WorkFilesOfRunsThatEndedAreClearedAway) {
  fs::create_directories(drive_.fonts());
  WriteFile(drive_.work() / "a.ttf", "a");
  // No process has a number above the largest the kernel hands out (2^22).
  const std::string stale = ".glyphdesk-cmd-4194305-1.part";
  const std::string running = ".glyphdesk-cmd-" + std::to_string(getpid()) + "-1.part";
  WriteFile(drive_.fonts() / stale, "half");
  WriteFile(drive_.fonts() / running, "half");
  EXPECT_EQ(drive_.RunCommand("copy a.ttf %windir%\\fonts").out, "已复制         1 个文件。\n");
  EXPECT_EQ(WorkFiles(drive_.fonts()), std::vector<std::string>{running});
  EXPECT_EQ(ReadFile(drive_.fonts() / "a.ttf"), "a");
}

TEST(CmdAgreementDatesTest, DatesBeyondWhatTheListingHoldsStayInItsLayout) {
  REQUIRE_INTERPRETER();
  // A memory file system keeps any time; many disk file systems cut it.
  StandinDrive drive(fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path());
  const struct {
    const char* name;
    long long seconds;
    const char* shown;
  } cases[] = {
      {"early.ttf", -70000000000LL, "1601-01-01  00:00"},  // the year 251 BC
      {"late.ttf", 300000000000LL, "9999-12-31  23:59"},   // the year 11476
      {"y10000.ttf", 253402300800LL, "9999-12-31  23:59"},
      {"last.ttf", 253402300799LL, "9999-12-31  23:59"},
      {"old.ttf", -11644473600LL, "1601-01-01  00:00"},
      {"epoch.ttf", 0, "1970-01-01  00:00"},
  };
  for (const auto& c : cases) {
    WriteFile(drive.work() / c.name, "x");
    SetModified(drive.work() / c.name, c.seconds);
    if (Modified(drive.work() / c.name) != c.seconds) {
      GTEST_SKIP() << "the file system does not keep the time " << c.seconds;
    }
  }
  const std::string out = drive.RunCommand("dir /o:d").out;
  for (const auto& c : cases) {
    EXPECT_NE(out.find(std::string(c.shown) + "                 1 " + c.name + "\n"),
              std::string::npos)
        << c.name << "\n"
        << out;
  }
  // The order is the files' own.
  EXPECT_LT(out.find("early.ttf"), out.find("old.ttf"));
  EXPECT_LT(out.find("y10000.ttf"), out.find("late.ttf"));
}

class DriveFolderTest : public CmdAgreementTest {
 protected:
  /// Runs a batch that would say "ran"; the status and the output.
  RunResult RunEcho() { return drive_.RunBatch({"@echo off", "echo ran"}); }
};

TEST_F(DriveFolderTest, AFolderThatCannotBeMadeOrUsedStopsTheRun) {
  const fs::path file = drive_.work().parent_path() / "a file";
  WriteFile(file, "");
  for (const fs::path& drive_c : {file / "drive_c", file}) {
    drive_.environment()["GLYPHDESK_DRIVE_C"] = drive_c.string();
    const RunResult run = RunEcho();
    EXPECT_NE(run.status, 0) << drive_c;
    EXPECT_NE(run.out.find("glyphdesk-cmd: drive C: cannot be kept in " + drive_c.string()),
              std::string::npos)
        << run.out;
    EXPECT_EQ(run.out.find("ran"), std::string::npos) << run.out;
  }
  EXPECT_TRUE(fs::is_regular_file(file));
}

TEST_F(DriveFolderTest, WithoutAHomeThereIsNoDefaultFolder) {
  drive_.environment()["GLYPHDESK_DRIVE_C"] = "";
  drive_.environment()["XDG_DATA_HOME"] = "";
  drive_.environment()["HOME"] = "";
  const bool was_there = fs::exists("/.local");
  const RunResult run = RunEcho();
  EXPECT_NE(run.status, 0);
  EXPECT_NE(run.out.find("glyphdesk-cmd: HOME is not set"), std::string::npos) << run.out;
  EXPECT_EQ(run.out.find("ran"), std::string::npos) << run.out;
  if (!was_there && fs::exists("/.local")) {
    ADD_FAILURE() << "made /.local";
    fs::remove_all("/.local");
  }
}

TEST_F(DriveFolderTest, TheDefaultFolderIsMadeInTheHomeFolder) {
  const fs::path home = drive_.work().parent_path() / "home";
  fs::create_directories(home);
  drive_.environment()["GLYPHDESK_DRIVE_C"] = "";
  drive_.environment()["XDG_DATA_HOME"] = "";
  drive_.environment()["HOME"] = home.string();
  const RunResult run = RunEcho();
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "ran\n");
  EXPECT_TRUE(fs::is_directory(home / ".local" / "share" / "glyphdesk" / "drive_c" / "Windows"));
}

}  // namespace
}  // namespace glyphdesk::testing
