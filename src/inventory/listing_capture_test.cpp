#include "inventory/listing_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "batch/command_runner.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

const std::string kFonts = "\"%windir%\\fonts\"";
const std::string kBackup = "\"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"";

struct ListingCaptureTest : ::testing::Test {
  /// The commands CaptureListing ran.
  std::vector<std::string> Capture(SortOrder order, Folder folder) {
    testing::RecordingLauncher launcher;
    CommandRunner runner(screen.console(), launcher);
    CaptureListing(runner, order, folder);
    EXPECT_EQ(launcher.batches.size(), 1u);
    return launcher.Commands();
  }
  testing::TempDir dir;
  testing::TestScreen screen;
};

TEST_F(ListingCaptureTest, EachOrderListsTheFolderByItsPathIntoTheCurrentDirectory) {
  struct Case {
    SortOrder order;
    Folder folder;
    std::string command;
  } cases[] = {
      {SortOrder::kUnsorted, Folder::kFonts, "dir " + kFonts + " >tmp.txt"},
      {SortOrder::kNameAscending, Folder::kFonts, "dir /o:n " + kFonts + " >tmp.txt"},
      {SortOrder::kNameDescending, Folder::kFonts, "dir /o:-n " + kFonts + " >tmp.txt"},
      {SortOrder::kSizeAscending, Folder::kFonts, "dir /o:s " + kFonts + " >tmp.txt"},
      {SortOrder::kSizeDescending, Folder::kFonts, "dir /o:-s " + kFonts + " >tmp.txt"},
      {SortOrder::kExtensionAscending, Folder::kFonts, "dir /o:e " + kFonts + " >tmp.txt"},
      {SortOrder::kExtensionDescending, Folder::kFonts, "dir /o:-e " + kFonts + " >tmp.txt"},
      {SortOrder::kDateAscending, Folder::kFonts, "dir /o:d " + kFonts + " >tmp.txt"},
      {SortOrder::kDateDescending, Folder::kFonts, "dir /o:-d " + kFonts + " >tmp.txt"},
      {SortOrder::kUnsorted, Folder::kBackup, "dir " + kBackup + " >tmp.txt"},
      {SortOrder::kSizeAscending, Folder::kBackup, "dir /o:s " + kBackup + " >tmp.txt"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Capture(c.order, c.folder), std::vector<std::string>{c.command}) << c.command;
  }
}

TEST_F(ListingCaptureTest, TheCaptureRunsOpenBatAndEndsOnAClearedScreen) {
  testing::RecordingLauncher launcher;
  CommandRunner runner(screen.console(), launcher);
  screen.console().Write("menu");
  CaptureListing(runner, SortOrder::kNameAscending, Folder::kFonts);
  ASSERT_EQ(launcher.command_lines.size(), 1u);
  EXPECT_EQ(launcher.command_lines[0], platform::PathInCurrentDirectory("Open.bat"));
  EXPECT_EQ(screen.device().Text(), "");
}

}  // namespace
}  // namespace glyphdesk
