#include "batch/command_runner.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

using testing::RecordingLauncher;
using testing::TempDir;
using testing::TestScreen;

TEST(CommandRunnerTest, RunWritesTheThreeLineBatchFileAndStartsIt) {
  TempDir dir;
  RecordingLauncher launcher;
  TestScreen screen(launcher);
  screen.runner().RunCommand("chcp 936");
  ASSERT_EQ(launcher.batches.size(), 1u);
  EXPECT_EQ(launcher.batches[0], "@echo off\r\nchcp 936\r\ndel Open.bat\r\n");
  EXPECT_EQ(launcher.batches[0].size(), 35u);
  const std::string qualified = (std::filesystem::current_path() / "Open.bat").string();
  EXPECT_EQ(launcher.command_lines[0], qualified);
}

TEST(CommandRunnerTest, AnEmptyCommandGivesAnEmptyLine) {
  TempDir dir;
  RecordingLauncher launcher;
  TestScreen screen(launcher);
  screen.runner().RunCommand("");
  EXPECT_EQ(launcher.batches[0], "@echo off\r\n\r\ndel Open.bat\r\n");
}

TEST(CommandRunnerTest, ALongCommandLineIsWrittenWhole) {
  TempDir dir;
  RecordingLauncher launcher;
  TestScreen screen(launcher);
  const std::string command = "copy \"" + std::string(300, 'x') + "\" %windir%\\fonts";
  screen.runner().RunCommandLine(command);
  EXPECT_EQ(launcher.batches[0], "@echo off\r\n" + command + "\r\ndel Open.bat\r\n");
}

TEST(CommandRunnerTest, ALeftoverBatchFileIsReplaced) {
  TempDir dir;
  dir.Write("OPEN.BAT", "@echo off\r\ncd %windir%\\fonts\r\ndir >tmp.txt\r\n");
  RecordingLauncher launcher;
  TestScreen screen(launcher);
  screen.runner().RunCommand("del tmp.txt");
  EXPECT_EQ(launcher.batches[0], "@echo off\r\ndel tmp.txt\r\ndel Open.bat\r\n");
}

TEST(CommandRunnerTest, TheScreenIsClearedBeforeAndAfter) {
  TempDir dir;
  RecordingLauncher launcher;
  TestScreen screen(launcher);
  screen.console().Write("before");
  launcher.act = [&](const std::string&) {
    EXPECT_EQ(screen.Row(1), "") << "cleared before the command";
    screen.console().Write("printed by the command");
  };
  screen.runner().RunCommand("dir");
  EXPECT_EQ(screen.device().Text(), "");
  EXPECT_EQ(screen.Cursor(), std::make_pair(1, 1));
}

TEST(CommandRunnerTest, RunningABatchFileLeavesTheScreenAlone) {
  TempDir dir;
  RecordingLauncher launcher;
  TestScreen screen(launcher);
  screen.console().Write("kept");
  screen.runner().RunBatchFile("Open.bat");
  EXPECT_EQ(screen.Row(1), "kept");
}

}  // namespace
}  // namespace glyphdesk
