#include "common/numbers.h"

#include <gtest/gtest.h>

namespace glyphdesk {
namespace {

TEST(NumbersTest, KilobytesHaveThreeDecimalsRoundedHalfUp) {
  struct Case {
    int32_t bytes;
    const char* text;
  } cases[] = {
      {37037, "36.169"},
      {512, "0.500"},
      {1048576, "1024.000"},
      {0, "0.000"},
      {1, "0.001"},
      {3, "0.003"},
      {1023, "0.999"},
      {2147483647, "2097151.999"},
      {10512288, "10265.906"},  // 10265.90625: the fourth decimal is below a half
  };
  for (const Case& c : cases) EXPECT_EQ(KilobytesText(c.bytes), c.text) << c.bytes;
}

TEST(NumbersTest, KilobytesRoundAnExactHalfUp) {
  // 1024 * x.xxx5 bytes is never whole, so find sizes whose thousandths end
  // in exactly a half: bytes * 1000 / 1024 = k + 0.5  <=>  bytes * 125 = 128k + 64.
  EXPECT_EQ(KilobytesText(1024 + 512), "1.500");
  for (int32_t bytes = 1; bytes < 5000; ++bytes) {
    if ((int64_t{bytes} * 125) % 128 == 64) {
      const int64_t thousandths = int64_t{bytes} * 1000 / 1024 + 1;
      const std::string expected = std::to_string(thousandths / 1000) + "." +
                                   std::string(3 - std::to_string(thousandths % 1000).size(), '0') +
                                   std::to_string(thousandths % 1000);
      EXPECT_EQ(KilobytesText(bytes), expected) << bytes;
    }
  }
}

TEST(NumbersTest, DigitStringsReadAs32BitSignedOrZero) {
  struct Case {
    const char* text;
    int32_t value;
  } cases[] = {
      {"0", 0},
      {"12345", 12345},
      {"2147483647", 2147483647},
      {"2147483648", 0},
      {"1234567890", 1234567890},
      {"99999999999", 0},
      {"", 0},
      {"12a", 0},
      {"-2147483648", INT32_MIN},
      {"-5", -5},
      {"000123", 123},
  };
  for (const Case& c : cases) EXPECT_EQ(TextToInt(c.text), c.value) << c.text;
}

TEST(NumbersTest, WholeNumbersHaveNoFieldWidth) {
  EXPECT_EQ(IntText(0), "0");
  EXPECT_EQ(IntText(-42), "-42");
  EXPECT_EQ(DecimalDigits(0), 1);
  EXPECT_EQ(DecimalDigits(999), 3);
  EXPECT_EQ(DecimalDigits(1000), 4);
}

}  // namespace
}  // namespace glyphdesk
