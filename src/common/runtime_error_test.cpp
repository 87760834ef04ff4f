#include "common/runtime_error.h"

#include <gtest/gtest.h>

#include "common/short_text.h"
#include "platform/error_text.h"

namespace glyphdesk {
namespace {

TEST(RuntimeErrorTest, NumbersFollowTheWindowsError) {
  struct Case {
    int windows_error, number;
  } cases[] = {{2, 2},    {3, 3},   {5, 5},     {19, 150}, {21, 152},
               {31, 162}, {32, 32}, {112, 112}, {18, 18}};
  for (const Case& c : cases) EXPECT_EQ(RuntimeErrorNumber(c.windows_error), c.number);
}

TEST(RuntimeErrorTest, ReportNamesThePlaceAndEachCaller) {
  EXPECT_EQ(RuntimeErrorReport(5, {0x401a2b, 0x1234abcd}),
            "Runtime error 5 at $00401A2B\r\n"
            "  $00401A2B\r\n"
            "  $1234ABCD\r\n"
            "\r\n");
  const std::vector<uintptr_t> deep(12, 0xff);
  const std::string report = RuntimeErrorReport(2, deep);
  size_t lines = 0;
  for (size_t at = report.find("  $"); at != std::string::npos; at = report.find("  $", at + 1)) {
    ++lines;
  }
  EXPECT_EQ(lines, 9u) << "at most nine place lines";
}

TEST(RuntimeErrorTest, AFailureCarriesItsNumberWordsAndPlaces) {
  const RunFailure failure = FailureFor(Gbk(u8"无法创建文件 Open.bat").Str(), 21);
  EXPECT_EQ(failure.Number(), 152);
  EXPECT_EQ(failure.message,
            Gbk(u8"无法创建文件 Open.bat：").Str() + platform::SystemErrorText(21));
  ASSERT_FALSE(failure.places.empty()) << "the places are noted where it is made";
  EXPECT_LE(failure.places.size(), 9u);
}

}  // namespace
}  // namespace glyphdesk
