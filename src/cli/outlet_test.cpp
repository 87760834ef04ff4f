#include "cli/outlet.h"

#include <gtest/gtest.h>

namespace glyphdesk::cli {
namespace {

TEST(JsonStringTest, EscapesWhatJsonMust) {
  EXPECT_EQ(JsonString("a.ttf"), "\"a.ttf\"");
  EXPECT_EQ(JsonString("a\"b\\c"), "\"a\\\"b\\\\c\"");
  EXPECT_EQ(JsonString("a\tb\x01"), "\"a\\u0009b\\u0001\"");
  EXPECT_EQ(JsonString("微软雅黑.ttf"), "\"微软雅黑.ttf\"");
  // Bytes that are no UTF-8 (a lone GBK byte, an overlong form, a surrogate).
  EXPECT_EQ(JsonString("a\xB0z"), "\"a\xEF\xBF\xBDz\"");
  EXPECT_EQ(JsonString("\xC0\xAF"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\"");
  EXPECT_EQ(JsonString("\xED\xA0\x80"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
  EXPECT_EQ(JsonString("\xF0\x9F\x98"), "\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\"");
}

}  // namespace
}  // namespace glyphdesk::cli
