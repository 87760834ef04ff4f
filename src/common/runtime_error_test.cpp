#include "common/runtime_error.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

#include "common/short_text.h"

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

TEST(RuntimeErrorDeathTest, EndsTheProcessWithTheErrorNumber) {
  EXPECT_EXIT(RuntimeError(21), ::testing::ExitedWithCode(152), "");
}

TEST(RuntimeErrorDeathTest, ARoutedStopGetsTheMessageAndEndsTheProcessItself) {
  const auto stop = [](int number, std::string_view message, std::string_view report) {
    std::fprintf(stderr, "stop %d [%.*s] %.*s", number, static_cast<int>(message.size()),
                 message.data(), static_cast<int>(report.substr(0, 18).size()), report.data());
    std::exit(3);
  };
  EXPECT_EXIT(
      {
        RouteRuntimeErrors(stop);
        RuntimeError(21, "no disk");
      },
      ::testing::ExitedWithCode(3), "stop 152 \\[no disk\\] Runtime error 152");
}

}  // namespace
}  // namespace glyphdesk
