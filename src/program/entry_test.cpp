#include "program/entry.h"

#include <gtest/gtest.h>

#if defined(_WIN32)
#include <windows.h>
#else  // POSIX
#include <unistd.h>
#endif

#include "common/short_text.h"

namespace glyphdesk {
namespace {

/// Sends what the stop writes to standard output to standard error, where a
/// death test reads it.
void StopLinesToStandardError() {
#if defined(_WIN32)
  SetStdHandle(STD_OUTPUT_HANDLE, GetStdHandle(STD_ERROR_HANDLE));
#else  // POSIX
  dup2(STDERR_FILENO, STDOUT_FILENO);
#endif
}

TEST(EntryDeathTest, TheScreensStopWritesTheMessageAndReportAndEndsWithTheNumber) {
  struct Case {
    const char* what;
    std::string message;
    const char* written;
  } cases[] = {
#if defined(_WIN32)
    // The console's own code page. The death test reads the child's output
    // with its line ends made LF, and matches the simple expressions here.
    {"a message", Gbk(u8"磁盘已满").Str(),
     "^\xB4\xC5\xC5\xCC\xD2\xD1\xC2\xFA\nRuntime error 152 at \\$\\w+\n  \\$\\w+\n"},
    {"no message", "", "^Runtime error 152 at \\$\\w+\n  \\$\\w+\n"},
#else  // POSIX
    {"a message", Gbk(u8"磁盘已满").Str(),
     "^磁盘已满\r\nRuntime error 152 at \\$[0-9A-F]{8}\r\n(  \\$[0-9A-F]{8}\r\n){1,9}\r\n$"},
    {"no message", "", "^Runtime error 152 at \\$[0-9A-F]{8}\r\n(  \\$[0-9A-F]{8}\r\n){1,9}\r\n$"},
#endif
  };
  for (const Case& c : cases) {
    EXPECT_EXIT(
        {
          StopLinesToStandardError();
          StopScreens(RunFailure(21, c.message));
        },
        ::testing::ExitedWithCode(152), c.written)
        << c.what;
  }
}

}  // namespace
}  // namespace glyphdesk
