#include "inventory/listing_capture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/command_runner.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

const std::string kFonts = "\"%windir%\\fonts\"";
const std::string kBackup = "\"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"";

struct ListingCaptureTest : ::testing::Test {
  /// The commands CaptureListing ran. The order and the folder are given by
  /// their values, so that values outside the named ones can be tried too.
  std::vector<std::string> Capture(int32_t order, int32_t folder) {
    testing::RecordingLauncher launcher;
    CaptureListing(static_cast<SortOrder>(order), static_cast<Folder>(folder));
    EXPECT_EQ(launcher.batches.size(), 1u);
    return launcher.Commands();
  }
  testing::TempDir dir;
  testing::TestScreen screen;
};

TEST_F(ListingCaptureTest, EachOrderListsTheFolderByItsPathIntoTheCurrentDirectory) {
  struct Case {
    int32_t order;
    std::string command;  // "" when no listing is taken
  } cases[] = {
      {0, "dir " + kFonts + " >tmp.txt"},
      {1, "dir " + kFonts + " >tmp.txt"},
      {11, "dir /o:n " + kFonts + " >tmp.txt"},
      {12, "dir /o:-n " + kFonts + " >tmp.txt"},
      {21, "dir /o:s " + kFonts + " >tmp.txt"},
      {22, "dir /o:-s " + kFonts + " >tmp.txt"},
      {31, "dir /o:e " + kFonts + " >tmp.txt"},
      {32, "dir /o:-e " + kFonts + " >tmp.txt"},
      {41, "dir /o:d " + kFonts + " >tmp.txt"},
      {42, "dir /o:-d " + kFonts + " >tmp.txt"},
      {13, ""},
      {20, ""},
      {43, ""},
      {99, ""},
      {-1, ""},
      {10, ""},
      {2, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Capture(c.order, 0), std::vector<std::string>{c.command}) << c.order;
  }
}

TEST_F(ListingCaptureTest, EveryFolderButTheFontsFolderIsTheBackupFolder) {
  struct Case {
    int32_t folder;
    std::string path;
  } cases[] = {{0, kFonts}, {1, kBackup}, {2, kBackup}, {-1, kBackup}};
  for (const Case& c : cases) {
    EXPECT_EQ(Capture(21, c.folder), std::vector<std::string>{"dir /o:s " + c.path + " >tmp.txt"})
        << c.folder;
  }
}

TEST_F(ListingCaptureTest, TheCaptureRunsOpenBatAndEndsOnAClearedScreen) {
  testing::RecordingLauncher launcher;
  Con().Write("menu");
  CaptureListing(SortOrder::kNameAscending, Folder::kFonts);
  ASSERT_EQ(launcher.command_lines.size(), 1u);
  EXPECT_EQ(launcher.command_lines[0], platform::PathInCurrentDirectory("Open.bat"));
  EXPECT_EQ(screen.device().Text(), "");
}

}  // namespace
}  // namespace glyphdesk
