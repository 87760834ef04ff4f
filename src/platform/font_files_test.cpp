#include "platform/font_files.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/encoding.h"
#include "support/test_fonts.h"

namespace glyphdesk::platform {
namespace {

using testing::TestFont;

TEST(ReadFontFileTest, GivesEachFaceItsFullNamesAndOutlines) {
  REQUIRE_TEST_FONTS();
  const struct {
    const char* file;
    bool collection;
    std::vector<const char*> english;  // UTF-8
    std::vector<const char*> chinese;
    FontOutlines outlines;
  } cases[] = {
      {"GdProbe-Regular.ttf",
       false,
       {"GlyphDesk Probe Sans"},
       {"字台探针黑体"},
       FontOutlines::kTrueType},
      {"GdProbe-Bold.ttf",
       false,
       {"GlyphDesk Probe Sans Bold"},
       {"字台探针黑体 Bold"},
       FontOutlines::kTrueType},
      {"GdProbe.ttc",
       true,
       {"GlyphDesk Probe Sans", "GlyphDesk Probe Sans Bold"},
       {"字台探针黑体", "字台探针黑体 Bold"},
       FontOutlines::kTrueType},
      {"GdProbe-Outline.otf", false, {"GlyphDesk Probe Outline"}, {""}, FontOutlines::kCff},
      {"GdProbe-Outline2.otf", false, {"GlyphDesk Probe Outline Two"}, {""}, FontOutlines::kCff},
      {"GdProbe.otc",
       true,
       {"GlyphDesk Probe Outline", "GlyphDesk Probe Outline Two"},
       {"", ""},
       FontOutlines::kCff},
  };
  for (const auto& c : cases) {
    const FontFileFacts facts = ReadFontFile(TestFont(c.file), PathVariables::kLiteral);
    ASSERT_TRUE(facts.loadable) << c.file;
    EXPECT_EQ(facts.collection, c.collection) << c.file;
    ASSERT_EQ(facts.faces.size(), c.english.size()) << c.file;
    for (size_t i = 0; i < facts.faces.size(); ++i) {
      EXPECT_EQ(facts.faces[i].full_name, Utf8ToGbk(c.english[i])) << c.file << " face " << i;
      EXPECT_TRUE(facts.faces[i].name_exact) << c.file << " face " << i;
      EXPECT_EQ(facts.faces[i].chinese_name, Utf8ToGbk(c.chinese[i])) << c.file << " face " << i;
      EXPECT_EQ(facts.faces[i].outlines, c.outlines) << c.file << " face " << i;
    }
  }
}

TEST(ReadFontFileTest, RefusesWhatTheSystemCannotLoad) {
  REQUIRE_TEST_FONTS();
  for (const char* file : {"GdProbe-Truncated.ttf", "readme.ttf", "no such font.ttf"}) {
    const FontFileFacts facts = ReadFontFile(TestFont(file), PathVariables::kLiteral);
    EXPECT_FALSE(facts.loadable) << file;
    EXPECT_TRUE(facts.faces.empty()) << file;
  }
}

// A font library opens more than the system installs: each of these is read
// by FreeType (a WOFF even as an sfnt), and each is named like a TrueType
// file, so that only the first bytes tell.
TEST(ReadFontFileTest, WhatTheSystemDoesNotInstallIsNamedAndNotLoadable) {
  REQUIRE_TEST_FONTS();
  const struct {
    const char* file;
    FontFileKind kind;
  } cases[] = {
      {"GdProbe-Web-woff.ttf", FontFileKind::kWoff},
      {"GdProbe-Web-woff2.ttf", FontFileKind::kWoff2},
      {"GdProbe-Web-eot.ttf", FontFileKind::kEmbeddedOpenType},
      {"GdProbe-Web-svg.ttf", FontFileKind::kSvg},
      {"GdProbe-X11-bdf.ttf", FontFileKind::kBdf},
      {"GdProbe-X11-pcf.ttf", FontFileKind::kPcf},
      {"GdProbe-Type1-pfb.ttf", FontFileKind::kType1},
      {"GdProbe-Type1-pfm.ttf", FontFileKind::kType1},
      {"readme.ttf", FontFileKind::kUnknown},
      // Its first bytes are an sfnt's; the library finds its tables cut.
      {"GdProbe-Truncated.ttf", FontFileKind::kSfnt},
  };
  for (const auto& c : cases) {
    const FontFileFacts facts = ReadFontFile(TestFont(c.file), PathVariables::kLiteral);
    EXPECT_TRUE(facts.found) << c.file;
    EXPECT_EQ(facts.kind, c.kind) << c.file;
    EXPECT_FALSE(facts.loadable) << c.file;
    EXPECT_TRUE(facts.faces.empty()) << c.file;
  }
}

TEST(ReadFontFileTest, ABitmapFontFileGivesItsDescriptionAndFaces) {
  REQUIRE_TEST_FONTS();
  const FontFileFacts facts = ReadFontFile(TestFont("GdProbe.fon"), PathVariables::kLiteral);
  ASSERT_TRUE(facts.loadable);
  EXPECT_EQ(facts.kind, FontFileKind::kWindowsBitmap);
  EXPECT_FALSE(facts.collection);
  EXPECT_EQ(facts.description, "GdProbe 10 (VGA res)");
  ASSERT_FALSE(facts.faces.empty());
  for (const FontFace& face : facts.faces) {
    EXPECT_EQ(face.full_name, "GdProbe");
    EXPECT_TRUE(face.name_exact);
    EXPECT_EQ(face.outlines, FontOutlines::kBitmap);
  }
}

#if !defined(_WIN32)
// Debian's fonts-wine: fifty real bitmap font files, of one font resource
// or several, each read with its description and faces.
TEST(ReadFontFileTest, EveryBitmapFontOfWineIsRead) {
  const std::filesystem::path folder = "/usr/share/wine/fonts";
  if (!std::filesystem::is_directory(folder)) GTEST_SKIP() << "needs fonts-wine";
  int read = 0;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() != ".fon") continue;
    const FontFileFacts facts = ReadFontFile(entry.path().string(), PathVariables::kLiteral);
    EXPECT_TRUE(facts.loadable) << entry.path();
    EXPECT_EQ(facts.kind, FontFileKind::kWindowsBitmap) << entry.path();
    EXPECT_FALSE(facts.description.empty()) << entry.path();
    EXPECT_FALSE(facts.faces.empty()) << entry.path();
    ++read;
  }
  EXPECT_GT(read, 0);
}
#endif

TEST(ReadFontFileTest, ExpandsVariablesOnlyWhenAsked) {
  REQUIRE_TEST_FONTS();
  const std::string path = TestFont("GdProbe-Regular.ttf");
  const std::string folder =
      path.substr(0, path.size() - std::string("GdProbe-Regular.ttf").size());
#if defined(_WIN32)
  ASSERT_EQ(_putenv_s("GD_PROBE_FOLDER", folder.c_str()), 0);
#else  // POSIX
  ASSERT_EQ(setenv("GD_PROBE_FOLDER", folder.c_str(), 1), 0);
#endif
  EXPECT_TRUE(
      ReadFontFile("%GD_PROBE_FOLDER%GdProbe-Regular.ttf", PathVariables::kExpanded).loadable);
  EXPECT_FALSE(
      ReadFontFile("%GD_PROBE_FOLDER%GdProbe-Regular.ttf", PathVariables::kLiteral).loadable);
}

}  // namespace
}  // namespace glyphdesk::platform
