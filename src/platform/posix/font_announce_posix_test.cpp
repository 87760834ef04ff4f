// Announcing a change of the fonts on POSIX: fontconfig's cache of the
// desktop's fonts folder is current afterwards, so that the desktop's
// programs see the change once the tool says it is done.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/font_files.h"
#include "support/temp_dir.h"
#include "support/test_fonts.h"

namespace glyphdesk::platform {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

bool FcCacheInstalled() {
  return access("/usr/bin/fc-cache", X_OK) == 0 || access("/bin/fc-cache", X_OK) == 0;
}

/// Some cache file in `folder` holds `text`.
bool CacheHolds(const fs::path& folder, const std::string& text) {
  if (!fs::is_directory(folder)) return false;
  for (const auto& entry : fs::directory_iterator(folder)) {
    std::ifstream in(entry.path(), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.find(text) != std::string::npos) return true;
  }
  return false;
}

/// A drive C:, a desktop fonts folder that a fontconfig file of its own
/// names, and that file's cache folder.
struct FontAnnounceTest : ::testing::Test {
  void SetUp() override {
    REQUIRE_TEST_FONTS();
    if (!FcCacheInstalled()) GTEST_SKIP() << "fc-cache is not installed (Debian: fontconfig)";
    fs::create_directories(drive.path() / "c/Windows");
    fs::create_directories(fonts);
    TempDir::WriteFile(drive.path() / "fonts.conf",
                       "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
                       "<fontconfig><dir>" +
                           fonts.string() + "</dir><cachedir>" + cache.string() +
                           "</cachedir></fontconfig>\n");
    setenv("GLYPHDESK_DRIVE_C", (drive.path() / "c").c_str(), 1);
    setenv("FONTCONFIG_FILE", (drive.path() / "fonts.conf").c_str(), 1);
  }
  void TearDown() override {
    unsetenv("GLYPHDESK_DRIVE_C");
    unsetenv("FONTCONFIG_FILE");
    unsetenv("GLYPHDESK_FONTS");
  }

  TempDir drive;
  fs::path fonts = drive.path() / "desktop fonts";
  fs::path cache = drive.path() / "font cache";
};

TEST_F(FontAnnounceTest, TheDesktopFoldersCacheIsCurrentAfterwards) {
  setenv("GLYPHDESK_FONTS", fonts.c_str(), 1);
  fs::copy_file(testing::TestFont("GdProbe-Regular.ttf"), fonts / "GdProbeCached.ttf");
  EXPECT_TRUE(AnnounceFontChange(""));
  EXPECT_TRUE(CacheHolds(cache, "GdProbeCached.ttf"));
  fs::remove(fonts / "GdProbeCached.ttf");
  EXPECT_TRUE(AnnounceFontChange(""));
  EXPECT_FALSE(CacheHolds(cache, "GdProbeCached.ttf"));
}

TEST_F(FontAnnounceTest, TheStandInsOwnFontsFolderHasNoCache) {
  fs::create_directories(drive.path() / "c/Windows/Fonts");
  fs::copy_file(testing::TestFont("GdProbe-Regular.ttf"),
                drive.path() / "c/Windows/Fonts/GdProbeCached.ttf");
  EXPECT_TRUE(AnnounceFontChange(""));
  EXPECT_FALSE(fs::exists(cache));
}

}  // namespace
}  // namespace glyphdesk::platform
