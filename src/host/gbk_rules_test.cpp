#include "host/gbk_rules.h"

#include <gtest/gtest.h>

namespace glyphdesk::gbk {
namespace {

TEST(GbkRules, LetterCaseIsFoldedAsWindowsFoldsIt) {
  const struct {
    std::string_view a, b;
    bool same;
  } cases[] = {
      {"Arial.TTF", "arial.ttf", true},
      {"\x81\x61", "\x81\x41", false},          // 乤 and 丄
      {"\xB0\x61.ttf", "\xB0\x41.TTF", false},  // 癮 and 癆
      {"\xB0\x61.ttf", "\xB0\x61.TTF", true},
      {"\x80"
       "A",
       "\x80"
       "a",
       true},                    // the euro sign stands alone
      {"a\x81", "A\x81", true},  // a lead byte cut off at the end
      {"ab", "abc", false},
      {"[", "{", false},  // not letters
      // Two-byte pairs: full-width Latin, Greek, Cyrillic, Roman numerals.
      {"\xA3\xC1\xA3\xC2", "\xA3\xE1\xA3\xE2", true},  // ＡＢ and ａｂ
      {"\xA6\xA1\xA6\xC2", "\xA6\xC1\xA6\xA2", true},  // Αβ and αΒ
      {"\xA6\xB8", "\xA6\xD8", true},                  // Ω and ω
      {"\xA7\xA7\xA7\xC1", "\xA7\xD7\xA7\xF1", true},  // ЁЯ and ёя
      {"\xA2\xF1", "\xA2\xA1", true},                  // Ⅰ and ⅰ
      {"\xA2\xFB", "\xA2\xAB", false},                 // Ⅺ, and a code of no character
      {"\xA3\xC1", "A", false},                        // full-width is not ASCII
      {"\xA8\xA1", "a", false},                        // ā has no capital in GBK
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SameIgnoringCase(c.a, c.b), c.same) << c.a << " / " << c.b;
  }
}

TEST(GbkRules, FoldingLeavesSecondBytes) {
  EXPECT_EQ(UpperAscii("arial\x81\x61z\x80q"), "ARIAL\x81\x61Z\x80Q");
  EXPECT_EQ(LowerAscii("ARIAL\xB0\x41Z\x81"), "arial\xB0\x41z\x81");
  EXPECT_EQ(CharLength("\x80\x41", 0), 1u);
  EXPECT_EQ(CharLength("\xFE\x41", 0), 2u);
  EXPECT_EQ(CharLength("\xFF\x41", 0), 1u);
}

}  // namespace
}  // namespace glyphdesk::gbk
