#include "moves/path_rules.h"

#include <gtest/gtest.h>

#include <string>

namespace glyphdesk {
namespace {

TEST(PathRulesTest, TheFirstBrokenRuleInTheOrderGivesTheReason) {
  const PathRules all = {
      {PathRule::kNamesAFile, PathRule::kFitsLength, PathRule::kNoControlByte,
       PathRule::kWholeCharacters, PathRule::kNoQuote, PathRule::kNoWildcard,
       PathRule::kNoBackslashOnPosix, PathRule::kNameFits},
      12,
      Gbk(u8"太长"),
  };
#if !defined(_WIN32)
  // A POSIX path's backslash would be a separator to the interpreter.
  const char8_t* const posix_backslash = u8"路径含有反斜杠。";
#else
  const char8_t* const posix_backslash = nullptr;
#endif
  const struct {
    std::string path, name;
    const char8_t* reason;  // nullptr: taken
  } cases[] = {
      {"E:\\a.ttf", "a.ttf", nullptr},
      {"E:\\", "", u8"路径没有指明文件。"},
      {"E:\\abcdefgh.ttf", "abcdefgh.ttf", u8"太长"},
      {"E:\\a\n.ttf", "a\n.ttf", u8"路径含有控制字符。"},
      {"E:\\\xB0.ttf", "\xB0.ttf", u8"路径含有无效字符。"},  // a first byte with "." behind
      {"E:\\\xFF.ttf", "\xFF.ttf", u8"路径含有无效字符。"},
      {"E:\\\x80.ttf", "\x80.ttf", nullptr},  // the euro sign, one byte
      {"E:\\\"a.ttf", "\"a.ttf", u8"路径含有双引号。"},
      {"E:\\*.ttf", "*.ttf", u8"路径含有通配符。"},
      {std::string(300, 'a'), std::string(300, 'a'), u8"太长"},
      // Two rules broken: the earlier one in the order is named.
      {"E:\\*\n", "*\n", u8"路径含有控制字符。"},
      {"E:\\\"*.ttf", "\"*.ttf", u8"路径含有双引号。"},
      {"/a\\b.ttf", "b.ttf", posix_backslash},
      {"E:\\a\\b.ttf", "b.ttf", nullptr},  // not a POSIX path
  };
  for (const auto& c : cases) {
    const std::optional<ShortText> reason = PathRefusal(c.path, c.name, all);
    if (!c.reason) {
      EXPECT_FALSE(reason) << c.path;
    } else {
      ASSERT_TRUE(reason) << c.path;
      EXPECT_EQ(reason->Str(), Gbk(c.reason).Str()) << c.path;
    }
  }
  // Another order names another rule first; a rule left out is not held.
  const PathRules length_last = {{PathRule::kNoWildcard, PathRule::kFitsLength}, 4, Gbk(u8"太长")};
  EXPECT_EQ(PathRefusal("E:\\*.ttf", "*.ttf", length_last)->Str(), Gbk(u8"路径含有通配符。").Str());
  EXPECT_FALSE(PathRefusal("E:\\\"\n", "\"\n", {{PathRule::kNoWildcard}, 9, Gbk(u8"太长")}));
}

}  // namespace
}  // namespace glyphdesk
