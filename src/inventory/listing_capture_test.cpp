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
  /// The batch file CaptureListing ran and the commands it ran through
  /// RunCommand after it. The order and the folder are given by their values,
  /// so that values outside the named ones can be tried too.
  std::pair<std::string, std::vector<std::string>> Capture(int32_t order, int32_t folder) {
    testing::RecordingLauncher launcher;
    CaptureListing(static_cast<SortOrder>(order), static_cast<Folder>(folder));
    EXPECT_EQ(launcher.batches.size(), 2u);
    if (launcher.batches.empty()) return {};
    return {launcher.batches[0], launcher.Commands()};
  }
  testing::TempDir dir;
  testing::TestScreen screen;
};

TEST_F(ListingCaptureTest, EachOrderHasItsListingLine) {
  struct Case {
    int32_t order;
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
    const auto [batch, commands] = Capture(c.order, 0);
    EXPECT_EQ(batch, kHead + kFontsFolder + c.listing_line) << c.order;
    EXPECT_EQ(commands, std::vector<std::string>{kFontsMove}) << "the move runs anyway";
  }
}

TEST_F(ListingCaptureTest, EveryFolderButTheFontsFolderIsTheBackupFolder) {
  struct Case {
    int32_t folder;
    std::string change_line, move;
  } cases[] = {
      {0, kFontsFolder, kFontsMove},
      {1, kBackupFolder, kBackupMove},
      {2, kBackupFolder, kBackupMove},
      {-1, kBackupFolder, kBackupMove},
  };
  for (const Case& c : cases) {
    const auto [batch, commands] = Capture(21, c.folder);
    EXPECT_EQ(batch, kHead + c.change_line + "dir /o:s >tmp.txt\r\n") << c.folder;
    EXPECT_EQ(commands, std::vector<std::string>{c.move}) << c.folder;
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
  CaptureListing(SortOrder::kNameAscending, Folder::kFonts);
  ASSERT_EQ(launcher.command_lines.size(), 2u);
  EXPECT_EQ(launcher.command_lines[0], launcher.command_lines[1])
      << "the listing's batch runs the same way as RunCommand's";
  EXPECT_EQ(launcher.command_lines[0], platform::PathInCurrentDirectory("Open.bat"));
  EXPECT_EQ(screen.device().Text(), "");
}

}  // namespace
}  // namespace glyphdesk
