#include "platform/posix/windows_error.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <string_view>

#include "platform/encoding.h"
#include "platform/error_text.h"

namespace glyphdesk::platform::posix {
namespace {

std::string Gbk(std::u8string_view utf8) {
  return Utf8ToGbk(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

// What the user reads of a failed POSIX call: its errno as the words of the
// Windows error it stands for.
TEST(WindowsErrorOfTest, AnErrnoReachesTheUserAsTheWordsOfItsWindowsError) {
  struct Case {
    int error;
    std::u8string_view words;
  } cases[] = {
      {ENOENT, u8"系统找不到指定的文件。"},
      {ENOTDIR, u8"系统找不到指定的路径。"},
      {EACCES, u8"拒绝访问。"},
      {EROFS, u8"介质受写入保护。"},
      {ENOSPC, u8"磁盘空间不足。"},
      {ENAMETOOLONG, u8"文件名或扩展名太长。"},
      {EBUSY, u8"另一个程序正在使用此文件，进程无法访问。"},
      {EIO, u8"系统无法写入指定的设备。"},  // no counterpart: the caller's own
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SystemErrorText(WindowsErrorOf(c.error, win_error::kWriteFault)), Gbk(c.words))
        << "errno " << c.error;
  }
}

}  // namespace
}  // namespace glyphdesk::platform::posix
