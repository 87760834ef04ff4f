#include "services/menu_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/screen.h"

namespace glyphdesk {
namespace {

TEST(MenuLinesTest, DrawsTheLinesFromRowOneOnACleanScreenAndPlacesTheCursor) {
  testing::TestScreen screen;
  Con().Write("left from the screen before, and longer than any menu line");
  const std::vector<ShortText> lines = {ShortText(testing::GbkOf("标题")), ShortText("[1]:one"),
                                        ShortText("")};
  DrawMenuLines(lines, 5, 2);
  EXPECT_EQ(screen.Row(1), "标题");
  EXPECT_EQ(screen.Row(2), "[1]:one");
  EXPECT_EQ(screen.Row(3), "");
  EXPECT_EQ(screen.Row(4), "");
  EXPECT_EQ(screen.Cursor(), std::make_pair(5, 2));
}

TEST(MenuLinesTest, EveryLineIsEndedSoTheCursorCanStandBelowTheLast) {
  testing::TestScreen screen;
  const std::vector<ShortText> lines = {ShortText("a"), ShortText("b")};
  DrawMenuLines(lines, 0, 0);  // outside the window: the cursor stays
  EXPECT_EQ(screen.Cursor(), std::make_pair(1, 3));
}

}  // namespace
}  // namespace glyphdesk
