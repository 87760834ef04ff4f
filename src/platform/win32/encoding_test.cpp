#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace glyphdesk::platform {
namespace {

TEST(Win32EncodingTest, GbkAndUtf8RoundTrip) {
  struct Case {
    const char* utf8;
    const char* gbk;
  } cases[] = {
      {"", ""},
      {"Fonts.Txt\r\n", "Fonts.Txt\r\n"},
      {"中文", "\xD6\xD0\xCE\xC4"},
      {"① “引号”", "\xA2\xD9 \xA1\xB0\xD2\xFD\xBA\xC5\xA1\xB1"},
      {"€", "\x80"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.utf8;
    EXPECT_EQ(GbkToUtf8(c.gbk), c.utf8) << c.utf8;
  }
}

TEST(Win32EncodingTest, WhatTheOtherSideCannotHoldIsReplaced) {
  struct Case {
    const char* what;
    bool to_gbk;
    std::string from, to;
  } cases[] = {
      {"a letter with no GBK form", true, "a\xE0\xB8\x81z", "a?z"},
      {"a lead byte at the end", false, "a\xD6", "a\xEF\xBF\xBD"},
      {"a lead byte before a byte that cannot follow it", false, "\xD6 x", "\xEF\xBF\xBD x"},
      {"a byte that is no GBK at all", false,
       "\xFF"
       "a",
       "\xEF\xBF\xBD"
       "a"},
      {"good characters around a bad byte", false, "\xD6\xD0\xFF\xCE\xC4", "中\xEF\xBF\xBD文"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.to_gbk ? Utf8ToGbk(c.from) : GbkToUtf8(c.from), c.to) << c.what;
  }
}

}  // namespace
}  // namespace glyphdesk::platform
