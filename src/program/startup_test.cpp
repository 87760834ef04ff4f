#include "program/startup.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/run_failure.h"
#include "support/screen.h"
#include "support/standin_drive.h"
#include "support/temp_dir.h"

// These tests run start-up on the POSIX stand-in interpreter; the Windows
// build meets start-up under Wine's own (tests/win32/startup_test.sh).
#if !defined(_WIN32)
namespace glyphdesk {
namespace {

namespace fs = std::filesystem;
using testing::RecordingLauncher;
using testing::TempDir;
using testing::TestScreen;

/// Start-up against the real stand-in interpreter on a temporary drive C:,
/// except that the batch with "set computername" can be made to leave a
/// chosen Tmp.Txt.
struct StartupTest : ::testing::Test {
  void SetUp() override {
    if (!testing::StandInInterpreter()) {
      GTEST_SKIP() << "needs the stand-in interpreter in $GLYPHDESK_BIN";
    }
    testing::UseStandInDrive(drive.path() / "c");
    setenv("COMPUTERNAME", "PC-01", 1);
    settings = drive.path() / "c/Users/tester/Application Data/Morvex/GlyphDesk";
    fs::create_directory(work);
    fs::current_path(work);
    launcher.act = [this](const std::string& batch) {
      platform::SystemProcessLauncher().RunAndWait(launcher.command_lines.back());
      if (computer_line && batch.find("set computername>Tmp.Txt") != std::string::npos) {
        work_dir.Write("Tmp.Txt", *computer_line);
      }
    };
  }
  void TearDown() override { unsetenv("GLYPHDESK_DRIVE_C"); }
  void Markers(bool setting, bool opinion) {
    fs::create_directories(settings);
    fs::remove(settings / "Setting.gdk");
    fs::remove(settings / "Opinion.gdk");
    if (setting) TempDir::Touch(settings / "Setting.gdk");
    if (opinion) TempDir::Touch(settings / "Opinion.gdk");
  }

  TempDir drive;
  fs::path work = drive.path() / "work";
  struct WorkDir {
    fs::path path;
    void Write(const std::string& name, const std::string& bytes) const {
      TempDir::WriteFile(path / name, bytes);
    }
  } work_dir{work};
  fs::path settings;
  std::optional<std::string> computer_line;
  RecordingLauncher launcher;
  TestScreen screen{launcher};
};

TEST_F(StartupTest, RunsItsCommandsInOneBatchFileAndLeavesNoWorkFile) {
  StartUp(screen.io());
  const std::string folder = "%userprofile%\\Application Data\\Morvex\\GlyphDesk";
  ASSERT_EQ(launcher.batches.size(), 2u) << "the work and the clean-up";
  const std::vector<std::string> commands = launcher.Commands();
  const std::string first = commands[0];
  size_t at = 0;
  for (const std::string& line : {
           std::string("chcp 936"),
           std::string("MODE con: COLS=80 LINES=22"),
           testing::GbkOf("title Morvex_GlyphDesk系统字体处理 V1.0.0.0"),
           std::string("set computername>Tmp.Txt"),
           "if not exist \"" + folder + "\\\" md \"" + folder + "\"",
           "dir \"" + folder + "\\Setting.gdk\" >Path.Txt 2>&1",
           "dir \"" + folder + "\\Opinion.gdk\" >>Path.Txt 2>&1",
       }) {
    const size_t found = first.find(line, at);
    EXPECT_NE(found, std::string::npos) << line;
    if (found != std::string::npos) at = found + line.size();
  }
  EXPECT_EQ(commands[1], "del Tmp.Txt Path.Txt");
  EXPECT_EQ(screen.console().attribute(), 0x0F) << "bright white on black";
  EXPECT_TRUE(fs::is_directory(settings)) << "the settings folder is made";
  EXPECT_TRUE(fs::is_empty(work)) << "no work file is left";
}

TEST_F(StartupTest, AWorkFileNameThatIsNotAFileStopsItBeforeAnyCommand) {
  const fs::path outside = drive.path() / "outside.txt";
  TempDir::WriteFile(outside, "not the tool's");
  struct Case {
    const char* name;   // on the disk
    const char* named;  // in the message: the program's own spelling
  } cases[] = {{"Open.bat", "Open.bat"}, {"path.txt", "Path.Txt"}, {"Fonts.New", "Fonts.New"}};
  for (const auto& [name, named] : cases) {
    for (const bool link : {true, false}) {
      fs::remove_all(work / name);
      if (link) {
        fs::create_symlink(outside, work / name);
      } else {
        fs::create_directory(work / name);
        TempDir::WriteFile(work / name / "inside.txt", "kept");
      }
      const RunFailure failure = testing::FailureOf([this] { StartUp(screen.io()); });
      EXPECT_EQ(failure.Number(), 5) << name << link;
      EXPECT_TRUE(failure.message.starts_with(testing::GbkOf("当前目录中的 ") + named + " "))
          << name << link;
      EXPECT_TRUE(launcher.batches.empty()) << name;
      if (!link) {
        EXPECT_TRUE(fs::exists(work / name / "inside.txt")) << name;
      }
      fs::remove_all(work / name);
    }
  }
  std::ifstream in(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "not the tool's");
}

TEST_F(StartupTest, TheModeFollowsTheMarkers) {
  struct Case {
    bool setting, opinion;
    DeletionMode mode;
  } cases[] = {{false, false, DeletionMode::kNotSet},
               {true, false, DeletionMode::kPermanent},
               {false, true, DeletionMode::kRecoverable},
               {true, true, DeletionMode::kNotSet}};
  for (const Case& c : cases) {
    Markers(c.setting, c.opinion);
    EXPECT_EQ(StartUp(screen.io()).mode, c.mode) << c.setting << c.opinion;
    const StoredMarkers found = FindMarkers(screen.runner());
    EXPECT_EQ(found.permanent_deletion, c.setting);
    EXPECT_EQ(found.recoverable_deletion, c.opinion);
  }
}

TEST_F(StartupTest, ALeftoverTmpTxtIsNoMarker) {
  Markers(false, false);
  work_dir.Write("TMP.TXT", "left by an earlier run\r\n");
  EXPECT_EQ(StartUp(screen.io()).mode, DeletionMode::kNotSet);
  EXPECT_TRUE(fs::is_empty(work));
}

TEST_F(StartupTest, TheComputerNameArrivesWhole) {
  struct Case {
    std::optional<std::string> line;
    std::string name;
  } cases[] = {
      {std::nullopt, "PC-01"},
      {"COMPUTERNAME=X\r\n", "X"},
      {"COMPUTERNAME=" + std::string(200, 'N') + "\r\n", std::string(200, 'N')},
      {"COMPUTERNAME=" + std::string(250, 'L') + "\r\n", std::string(242, 'L')},  // 255-byte line
      {"COMPUTERNAME=\r\n", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    computer_line = c.line;
    EXPECT_EQ(StartUp(screen.io()).computer_name.Str(), c.name) << c.name.size();
  }
}

TEST_F(StartupTest, NoComputerNameFileStopsTheProgram) {
  computer_line = std::nullopt;
  launcher.act = [](const std::string&) {};  // no command has any effect
  const RunFailure failure = testing::FailureOf([this] { StartUp(screen.io()); });
  EXPECT_EQ(failure.Number(), 2);
  EXPECT_TRUE(failure.message.starts_with(testing::GbkOf("无法打开文件 Tmp.Txt：")))
      << failure.message;
}

}  // namespace
}  // namespace glyphdesk
#endif  // !_WIN32
