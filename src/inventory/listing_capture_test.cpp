#include "inventory/listing_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/command_runner.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

const std::string kHead = "@echo off\r\n%systemdrive%\r\n";
const std::string kFontsFolder = "cd %windir%\\fonts\r\n";
const std::string kFontsMove = "Move %windir%\\fonts\\tmp.txt";
const std::string kBackupFolder =
    "cd \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"\r\n";
const std::string kBackupMove =
    "Move \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\\tmp.txt\"";

struct ListingCaptureTest : ::testing::Test {
  /// The batch file LISTIT ran and the commands it ran through RUN after it.
  std::pair<std::string, std::vector<std::string>> Capture(int32_t sort_code,
                                                           int32_t folder_selector) {
    testing::RecordingLauncher launcher;
    LISTIT(sort_code, folder_selector);
    EXPECT_EQ(launcher.batches.size(), 2u);
    if (launcher.batches.empty()) return {};
    return {launcher.batches[0], launcher.Commands()};
  }
  testing::TempDir dir;
  testing::TestScreen screen;
};

TEST_F(ListingCaptureTest, EachSortCodeHasItsListingLine) {
  struct Case {
    int32_t sort_code;
    std::string listing_line;  // "" when the batch file stops after the change of folder
  } cases[] = {
      {0, "dir >tmp.txt\r\n"},
      {1, "dir >tmp.txt\r\n"},
      {11, "dir /o:n >tmp.txt\r\n"},
      {12, "dir /o:-n >tmp.txt\r\n"},
      {21, "dir /o:s >tmp.txt\r\n"},
      {22, "dir /o:-s >tmp.txt\r\n"},
      {31, "dir /o:e >tmp.txt\r\n"},
      {32, "dir /o:-e >tmp.txt\r\n"},
      {41, "dir /o:d >tmp.txt\r\n"},
      {42, "dir /o:-d >tmp.txt\r\n"},
      {13, ""},
      {20, ""},
      {43, ""},
      {99, ""},
      {-1, ""},
      {10, ""},
      {2, ""},
  };
  for (const Case& c : cases) {
    const auto [batch, commands] = Capture(c.sort_code, 0);
    EXPECT_EQ(batch, kHead + kFontsFolder + c.listing_line) << c.sort_code;
    EXPECT_EQ(commands, std::vector<std::string>{kFontsMove}) << "the move runs anyway";
  }
}

TEST_F(ListingCaptureTest, OnlySelectorZeroListsTheFontsFolder) {
  struct Case {
    int32_t folder_selector;
    std::string change_line, move;
  } cases[] = {
      {0, kFontsFolder, kFontsMove},
      {1, kBackupFolder, kBackupMove},
      {2, kBackupFolder, kBackupMove},
      {-1, kBackupFolder, kBackupMove},
  };
  for (const Case& c : cases) {
    const auto [batch, commands] = Capture(21, c.folder_selector);
    EXPECT_EQ(batch, kHead + c.change_line + "dir /o:s >tmp.txt\r\n") << c.folder_selector;
    EXPECT_EQ(commands, std::vector<std::string>{c.move}) << c.folder_selector;
  }
}

TEST_F(ListingCaptureTest, TheCaptureRunsOpenBatAndEndsOnAClearedScreen) {
  testing::RecordingLauncher launcher;
  Con().Write("menu");
  launcher.act = [&](const std::string&) {
    if (launcher.batches.size() == 1) {
      EXPECT_EQ(screen.Row(1), "menu") << "not cleared before";
    }
  };
  LISTIT(11, 0);
  ASSERT_EQ(launcher.command_lines.size(), 2u);
  EXPECT_EQ(launcher.command_lines[0], launcher.command_lines[1])
      << "the listing's batch runs the same way as RUN's";
  EXPECT_EQ(launcher.command_lines[0], platform::PathInCurrentDirectory("Open.bat"));
  EXPECT_EQ(screen.device().Text(), "");
}

}  // namespace
}  // namespace glyphdesk
