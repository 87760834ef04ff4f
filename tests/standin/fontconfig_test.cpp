// A fonts folder that fontconfig knows: after a batch file that adds or
// removes a font there, fontconfig's cache of the folder is current, so the
// desktop's programs see the change once the tool says it is done.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

namespace fs = std::filesystem;

bool OnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  std::string folders = path ? path : "";
  size_t start = 0;
  while (start <= folders.size()) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    if (end > start &&
        access((folders.substr(start, end - start) + "/" + program).c_str(), X_OK) == 0) {
      return true;
    }
    start = end + 1;
  }
  return false;
}

/// A font file that fontconfig reads: one of Debian's DejaVu fonts.
fs::path SomeFont() {
  for (const char* candidate : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                                "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"}) {
    if (fs::exists(candidate)) return candidate;
  }
  return {};
}

/// Some cache file in `folder` holds `text`.
bool CacheHolds(const fs::path& folder, const std::string& text) {
  if (!fs::is_directory(folder)) return false;
  for (const auto& entry : fs::directory_iterator(folder)) {
    if (ReadFile(entry.path()).find(text) != std::string::npos) return true;
  }
  return false;
}

TEST(FontconfigTest, TheCacheIsCurrentAfterAddingAndDeleting) {
  REQUIRE_INTERPRETER();
  if (!OnPath("fc-cache")) GTEST_SKIP() << "fc-cache is not installed (Debian: fontconfig)";
  const fs::path font = SomeFont();
  if (font.empty()) GTEST_SKIP() << "no DejaVu font to add (Debian: fonts-dejavu-core)";

  StandinDrive drive;
  const fs::path base = drive.work().parent_path();
  const fs::path fonts = base / "desktop fonts";
  const fs::path cache = base / "font cache";
  fs::create_directories(fonts);
  WriteFile(
      base / "fonts.conf",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><dir>" +
          fonts.string() + "</dir><cachedir>" + cache.string() + "</cachedir></fontconfig>\n");
  drive.environment()["FONTCONFIG_FILE"] = (base / "fonts.conf").string();
  drive.environment()["GLYPHDESK_FONTS"] = fonts.string();
  fs::copy_file(font, drive.work() / "GlyphDeskCacheTest.ttf");

  // The tool's own roads: a copy or a move to a work name that then takes
  // the font's name, a move out to the backup folder, a deletion.
  const std::string work = "\"%windir%\\fonts\\~GlyphDesk-1-1.tmp\"";
  const std::string take_name = "ren " + work + " GlyphDeskCacheTest.ttf";
  fs::create_directories(drive.work() / "backup");
  struct Step {
    std::vector<std::string> lines;
    bool cached;
  };
  const Step steps[] = {
      {{"copy GlyphDeskCacheTest.ttf " + work, take_name}, true},
      {{"move \"%windir%\\fonts\\GlyphDeskCacheTest.ttf\" backup"}, false},
      {{"move backup\\GlyphDeskCacheTest.ttf " + work, take_name}, true},
      {{"del \"%windir%\\fonts\\GlyphDeskCacheTest.ttf\""}, false},
  };
  for (const Step& step : steps) {
    std::vector<std::string> lines = {"@echo off"};
    lines.insert(lines.end(), step.lines.begin(), step.lines.end());
    drive.RunBatch(lines);
    EXPECT_EQ(fs::exists(fonts / "GlyphDeskCacheTest.ttf"), step.cached) << step.lines[0];
    EXPECT_EQ(CacheHolds(cache, "GlyphDeskCacheTest.ttf"), step.cached) << step.lines[0];
  }
}

}  // namespace
}  // namespace glyphdesk::testing
