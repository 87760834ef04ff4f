/*
 * Draws menus on a test console and checks both what the rows show and where the cursor ends up.
 */
#include "console/menu_lines.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/test_console.h"

namespace glyphdesk {
namespace {

TEST(MenuLinesTest, DrawsTheLinesFromRowOneOnACleanScreen) {
  testing::TestConsole screen;
  // Longer than the new first row, so any part of it that was not cleared would show up behind the
  // title.
  screen.console().Write("left from the screen before, and longer than any menu line");
  const std::vector<ShortText> lines = {ShortText(testing::GbkOf("标题")), ShortText("[1]:one"),
                                        ShortText("")};
  DrawMenuLines(screen.console(), lines, 2);
  EXPECT_EQ(screen.Row(1), "标题");
  EXPECT_EQ(screen.Row(2), "[1]:one");
  EXPECT_EQ(screen.Row(3), "");
  EXPECT_EQ(screen.Row(4), "");
}

TEST(MenuLinesTest, TheCursorStandsBehindTheTextOfItsLine) {
  const std::vector<ShortText> lines = {ShortText(testing::GbkOf("请选择：")), ShortText("[1]:one"),
                                        ShortText("")};
  struct Case {
    size_t line;
    std::pair<int, int> cursor;
  } cases[] = {
      {1, {9, 1}},  // four two-column characters
      {2, {8, 2}},
      {3, {1, 3}},  // an empty last line: the one before it was ended
  };
  for (const Case& c : cases) {
    testing::TestConsole screen;
    DrawMenuLines(screen.console(), lines, c.line);
    EXPECT_EQ(screen.Cursor(), c.cursor) << "line " << c.line;
  }
}

}  // namespace
}  // namespace glyphdesk
