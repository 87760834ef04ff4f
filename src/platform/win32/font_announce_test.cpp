#include <gtest/gtest.h>

#include <string>

#include "platform/font_files.h"

namespace glyphdesk::platform {
namespace {

const std::string kFont = std::string(GLYPHDESK_TEST_FONTS) + "\\GdProbe-Regular.ttf";

TEST(FontSessionTest, EveryLoadIsTakenBackAndTheSessionIsTold) {
  ASSERT_TRUE(LoadFontIntoSession(kFont, PathVariables::kLiteral));
  ASSERT_TRUE(LoadFontIntoSession(kFont, PathVariables::kLiteral));
  EXPECT_TRUE(AnnounceFontChange());
  EXPECT_EQ(UnloadFontFromSession(kFont, PathVariables::kLiteral), 2);
  EXPECT_EQ(UnloadFontFromSession(kFont, PathVariables::kLiteral), 0);
  EXPECT_TRUE(AnnounceFontChange());
}

TEST(FontSessionTest, WhatIsNoFontIsNotLoaded) {
  for (const char* name : {"readme.ttf", "no such font.ttf"}) {
    EXPECT_FALSE(LoadFontIntoSession(std::string(GLYPHDESK_TEST_FONTS) + "\\" + name,
                                     PathVariables::kLiteral))
        << name;
  }
}

}  // namespace
}  // namespace glyphdesk::platform
