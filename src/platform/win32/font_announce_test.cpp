#include <gtest/gtest.h>

#include <string>

#include "platform/font_files.h"
#include "support/test_fonts.h"

namespace glyphdesk::platform {
namespace {

const std::string kFont = testing::TestFont("GdProbe-Regular.ttf");

TEST(FontSessionTest, EveryLoadIsTakenBackAndTheSessionIsTold) {
  REQUIRE_TEST_FONTS();
  ASSERT_TRUE(LoadFontIntoSession(kFont, PathVariables::kLiteral));
  ASSERT_TRUE(LoadFontIntoSession(kFont, PathVariables::kLiteral));
  EXPECT_TRUE(AnnounceFontChange(""));
  EXPECT_EQ(UnloadFontFromSession(kFont, PathVariables::kLiteral), 2);
  EXPECT_EQ(UnloadFontFromSession(kFont, PathVariables::kLiteral), 0);
  EXPECT_TRUE(AnnounceFontChange(""));
}

TEST(FontSessionTest, WhatIsNoFontIsNotLoaded) {
  REQUIRE_TEST_FONTS();
  for (const char* name : {"readme.ttf", "no such font.ttf"}) {
    EXPECT_FALSE(LoadFontIntoSession(testing::TestFont(name), PathVariables::kLiteral)) << name;
  }
}

}  // namespace
}  // namespace glyphdesk::platform
