#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace glyphdesk::platform {
namespace {

// Both sides: a name the user gives is converted exactly or not at all.
TEST(EncodingTest, NamesConvertExactlyOrNotAtAll) {
  const struct {
    const char* what;
    std::string utf8;
    std::optional<std::string> gbk;
  } cases[] = {
      {"ASCII", "/tmp/a b.ttf", "/tmp/a b.ttf"},
      {"Chinese", "\xE5\xAD\x97\xE4\xBD\x93.ttf", "\xD7\xD6\xCC\xE5.ttf"},  // 字体
      {"the euro sign is the one byte 0x80", "\xE2\x82\xAC.ttf", "\x80.ttf"},
      {"an emoji has no form", "a\xF0\x9F\x98\x80.ttf", std::nullopt},
      {"a Thai letter has no form", "\xE0\xB8\x81", std::nullopt},
      {"a letter with only a near one is not given the near one", "\xC3\xA4", std::nullopt},
      {"bytes that are no UTF-8", "a\xFF.ttf", std::nullopt},
      {"a character cut short", "a\xE5\xAD", std::nullopt},
      {"empty", "", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Utf8ToGbkExactly(c.utf8), c.gbk) << c.what;
}

}  // namespace
}  // namespace glyphdesk::platform
