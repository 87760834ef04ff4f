#include "platform/error_text.h"

#include <gtest/gtest.h>

#include <string_view>

#include "platform/encoding.h"

namespace glyphdesk::platform {
namespace {

std::string Gbk(std::u8string_view utf8) {
  return Utf8ToGbk(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

TEST(SystemErrorTextTest, SaysTheErrorInChineseAndNumbersOneWithoutWords) {
  struct Case {
    int windows_error;
    std::u8string_view words;
  } cases[] = {
      {2, u8"系统找不到指定的文件。"},
      {3, u8"系统找不到指定的路径。"},
      {5, u8"拒绝访问。"},
      {19, u8"介质受写入保护。"},
      {112, u8"磁盘空间不足。"},
      {206, u8"文件名或扩展名太长。"},
      {1234, u8"系统错误 1234。"},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemErrorText(c.windows_error), Gbk(c.words));
}

}  // namespace
}  // namespace glyphdesk::platform
