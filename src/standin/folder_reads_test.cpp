// How often a batch file on a big fonts folder reads that folder to find
// names spelled in another letter case: once, however many lines ask, and
// not again after the batch's own changes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "host/file_clock.h"
#include "host/host_path.h"
#include "standin/context.h"
#include "standin/interpreter.h"

namespace glyphdesk::standin {
namespace {

namespace fs = std::filesystem;

constexpr int kFonts = 5000;
constexpr int kLookups = 300;

std::string FontName(int i, const char* pattern) {
  char name[32];
  std::snprintf(name, sizeof name, pattern, i);
  return name;
}

std::string Read(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class FolderReadsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("standin-reads-" + std::to_string(getpid()));
    fs::remove_all(root_);
    fonts_ = root_ / "Windows" / "Fonts";
    fs::create_directories(fonts_);
    for (int i = 0; i < kFonts; ++i) {
      std::ofstream(fonts_ / FontName(i, "Font%04d.ttf")) << i;
    }
    host::WaitForQuietFolder(fonts_.string());
    host::KeepFolderIndexes(true);
  }
  void TearDown() override {
    host::KeepFolderIndexes(false);
    fs::remove_all(root_);
  }

  /// Runs the lines and gives what they wrote to the terminal.
  std::string Run(const std::string& lines) {
    Context context(Drives(root_.string(), ""), Environment());
    StringOutput terminal;
    context.out = &terminal;
    context.err = &terminal;
    RunBatch(context, lines, terminal);
    return terminal.text();
  }

  fs::path root_;
  fs::path fonts_;
};

TEST_F(FolderReadsTest, ManyNamesInAnotherCaseReadTheFolderOnce) {
  std::string lines = "@echo off\r\n";
  std::string expected;
  for (int i = 0; i < kLookups; ++i) {
    const int font = i * (kFonts / kLookups);
    lines += "if exist \"C:\\Windows\\Fonts\\" + FontName(font, "FONT%04d.TTF") + "\" echo " +
             std::to_string(font) + "\r\n";
    lines +=
        "if not exist \"C:\\Windows\\Fonts\\" + FontName(font, "font%04d.otf") + "\" echo -\r\n";
    expected += std::to_string(font) + "\r\n-\r\n";
  }
  const size_t before = host::FolderReads();
  EXPECT_EQ(Run(lines), expected);
  EXPECT_LE(host::FolderReads() - before, 2u);  // the fonts folder, and C:\Windows at most
}

TEST_F(FolderReadsTest, TheBatchsOwnChangesAreSeenWithoutReadingAgain) {
  const std::string lines =
      "@echo off\r\n"
      "cd /d C:\\Windows\\Fonts\r\n"
      "if exist FONT0001.TTF echo found\r\n"
      "ren font0001.TTF Renamed.ttf\r\n"
      "if not exist FONT0001.TTF echo old name gone\r\n"
      "if exist RENAMED.TTF echo new name there\r\n"
      "del FONT0002.TTF\r\n"
      "if not exist font0002.ttf echo deleted\r\n"
      "md Sub\r\n"
      "move FONT0003.ttf sub >nul\r\n"
      "if exist SUB\\font0003.TTF echo moved\r\n"
      "if not exist font0003.ttf echo moved away\r\n"
      "echo new>Made.ttf\r\n"
      "if exist MADE.TTF echo made\r\n";
  const size_t before = host::FolderReads();
  EXPECT_EQ(Run(lines),
            "found\r\nold name gone\r\nnew name there\r\ndeleted\r\nmoved\r\nmoved away\r\n"
            "made\r\n");
  // The fonts folder once and its new subfolder once: no read after a change.
  EXPECT_LE(host::FolderReads() - before, 3u);
  EXPECT_EQ(Read(fonts_ / "Renamed.ttf"), "1");
  EXPECT_EQ(Read(fonts_ / "Sub" / "Font0003.ttf"), "3");
}

TEST_F(FolderReadsTest, MovesOutOfTheFolderWithLooksInBetweenReadItOnce) {
  // Each move changes the folder in the clock tick of the look behind it.
  std::string lines = "@echo off\r\nmd C:\\Back\r\n";
  for (int i = 0; i < kLookups; ++i) {
    lines += "move C:\\Windows\\Fonts\\" + FontName(i, "Font%04d.ttf") + " C:\\Back >nul\r\n";
    lines += "if exist C:\\Windows\\Fonts\\" + FontName(i, "FONT%04d.TTF") + " echo left\r\n";
    lines += "if exist C:\\Windows\\Fonts\\" + FontName(i, "~WORK%04d.TMP") + " echo work\r\n";
  }
  const size_t before = host::FolderReads();
  EXPECT_EQ(Run(lines), "");
  // The fonts folder once, the new one at most twice, and C:\Windows.
  EXPECT_LE(host::FolderReads() - before, 4u);
  EXPECT_EQ(Read(root_ / "Back" / FontName(kLookups - 1, "Font%04d.ttf")),
            std::to_string(kLookups - 1));
}

TEST_F(FolderReadsTest, CopiesClearLeftWorkFilesWithoutReadingAgain) {
  // Left by a run that is gone: no process has a number above 2^22.
  const std::string left = ".glyphdesk-cmd-4194305-1.part";
  std::ofstream(fonts_ / left) << "half";
  std::ofstream(root_ / "a.ttf") << "a";
  host::WaitForQuietFolder(fonts_.string());
  const size_t before = host::FolderReads();
  EXPECT_EQ(Run("@echo off\r\n"
                "if not exist C:\\Windows\\Fonts\\A.TTF echo none\r\n"
                "copy C:\\a.ttf C:\\Windows\\Fonts\\~Work.tmp >nul\r\n"
                "ren C:\\Windows\\Fonts\\~WORK.TMP a.ttf\r\n"
                "if exist C:\\Windows\\Fonts\\A.TTF echo placed\r\n"),
            "none\r\nplaced\r\n");
  EXPECT_LE(host::FolderReads() - before, 2u);  // the fonts folder, and C:\ at most
  EXPECT_FALSE(fs::exists(fonts_ / left));
  EXPECT_EQ(Read(fonts_ / "a.ttf"), "a");
}

TEST_F(FolderReadsTest, AListingOfTheFolderServesLaterLookups) {
  const size_t before = host::FolderReads();
  EXPECT_EQ(Run("@echo off\r\n"
                "dir C:\\Windows\\Fonts >nul\r\n"
                "if exist C:\\Windows\\Fonts\\FONT0042.TTF echo found\r\n"
                "if not exist C:\\Windows\\Fonts\\FONT0042.OTF echo missing\r\n"),
            "found\r\nmissing\r\n");
  EXPECT_EQ(host::FolderReads() - before, 0u);
}

}  // namespace
}  // namespace glyphdesk::standin
