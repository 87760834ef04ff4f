#include "common/short_text.h"

#include <gtest/gtest.h>

namespace glyphdesk {
namespace {

TEST(ShortTextTest, AssignmentAndConcatenationKeepTheFirst255Bytes) {
  const std::string long_text(300, 'x');
  EXPECT_EQ(ShortText(long_text).Length(), 255u);

  ShortText text(std::string(250, 'a'));
  text += "bcdefgh";
  EXPECT_EQ(text.Length(), 255u);
  EXPECT_EQ(text.View().substr(250), "bcdef");
  EXPECT_EQ((text + "more").Length(), 255u);
}

TEST(ShortTextTest, CopyClampsItsRange) {
  const ShortText text("abcdef");
  struct Case {
    long start, count;
    const char* expected;
  } cases[] = {
      {1, 3, "abc"}, {0, 2, "ab"}, {-5, 2, "ab"}, {4, 10, "def"},
      {6, 1, "f"},   {7, 1, ""},   {3, 0, ""},    {3, -1, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(text.Copy(c.start, c.count).Str(), c.expected) << c.start << "," << c.count;
  }
}

TEST(ShortTextTest, RemoveIgnoresAStartOutsideTheTextOrACountBelowOne) {
  struct Case {
    long start, count;
    const char* expected;
  } cases[] = {
      {1, 2, "cdef"},   {3, 100, "ab"},    {0, 2, "abcdef"}, {7, 1, "abcdef"},
      {2, 0, "abcdef"}, {2, -3, "abcdef"}, {6, 1, "abcde"},
  };
  for (const Case& c : cases) {
    ShortText text("abcdef");
    text.Remove(c.start, c.count);
    EXPECT_EQ(text.Str(), c.expected) << c.start << "," << c.count;
  }
  ShortText thirteen("COMPUTERNAME=");
  thirteen.Remove(1, 13);
  EXPECT_TRUE(thirteen.Empty());
}

TEST(ShortTextTest, PosGivesTheFirstOccurrenceOrZero) {
  const ShortText text("A <DIR> B <DIR>");
  EXPECT_EQ(text.Pos("<DIR>"), 3u);
  EXPECT_EQ(text.Pos("A"), 1u);
  EXPECT_EQ(text.Pos("TMP.TXT"), 0u);
  EXPECT_EQ(ShortText().Pos("x"), 0u);
}

TEST(ShortTextTest, ComparesBytesAsUnsignedAndAPrefixIsSmaller) {
  EXPECT_LT(ShortText("abc"), ShortText("abd"));
  EXPECT_LT(ShortText("ab"), ShortText("abc"));
  EXPECT_LT(ShortText("z"), ShortText("\x80"));  // 0x80 is above every ASCII byte
  EXPECT_EQ(ShortText("same"), ShortText("same"));
  EXPECT_GT(ShortText("121"), ShortText("120"));
}

TEST(ShortTextTest, GbkConvertsSourceTexts) {
  const ShortText heading = Gbk(u8"软件将提供以下服务，请选择相对应的数字运作软件：");
  EXPECT_EQ(heading.Length(), 48u);
  EXPECT_EQ(Gbk(u8"①").Str(), "\xA2\xD9");
}

}  // namespace
}  // namespace glyphdesk
