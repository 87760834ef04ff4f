#include "host/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace glyphdesk::host {
namespace {

// The lossy conversion gives one "?" for each character without a GBK form,
// wherever it stands, so that two names never become one.
TEST(GbkTest, EveryCharacterWithoutAFormIsAQuestionMark) {
  const struct {
    const char* what;
    std::string utf8;
    std::string gbk;
  } cases[] = {
      {"Chinese", "\xE5\xAD\x97.ttf", "\xD7\xD6.ttf"},
      {"an emoji", "a\xF0\x9F\x98\x80.ttf", "a?.ttf"},
      {"a tag character", "s\xF3\xA0\x80\x80", "s?"},
      {"the last tag character, between others",
       "\xE5\xAD\x97\xF3\xA0\x81\xBF"
       "b",
       "\xD7\xD6?b"},
      {"two tag characters", "\xF3\xA0\x80\x81\xF3\xA0\x80\xA0", "??"},
      {"a tag character cut short", "a\xF3\xA0\x80", "a?"},
      {"a character of plane 14 past the tags", "\xF3\xA0\x84\x80", "?"},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToGbk(c.utf8), c.gbk) << c.what;
}

}  // namespace
}  // namespace glyphdesk::host
