#include "platform/error_text.h"

#include <string_view>

#include "platform/encoding.h"
#include "platform/files.h"

namespace glyphdesk::platform {

namespace {

std::string Words(std::u8string_view utf8) {
  return Utf8ToGbk(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

}  // namespace

std::string SystemErrorText(int windows_error) {
  namespace e = win_error;
  struct Entry {
    int error;
    std::u8string_view text;
  };
  static constexpr Entry kEntries[] = {
      {e::kFileNotFound, u8"系统找不到指定的文件。"},
      {e::kPathNotFound, u8"系统找不到指定的路径。"},
      {e::kTooManyOpenFiles, u8"系统无法打开文件。"},
      {e::kAccessDenied, u8"拒绝访问。"},
      {e::kInvalidHandle, u8"句柄无效。"},
      {e::kNotEnoughMemory, u8"存储空间不足，无法处理此命令。"},
      {e::kWriteProtect, u8"介质受写入保护。"},
      {e::kWriteFault, u8"系统无法写入指定的设备。"},
      {e::kReadFault, u8"系统无法从指定的设备上读取。"},
      {e::kGeneralFailure, u8"连到系统上的设备没有发挥作用。"},
      {e::kSharingViolation, u8"另一个程序正在使用此文件，进程无法访问。"},
      {e::kHandleEof, u8"已到文件结尾。"},
      {e::kFileExists, u8"文件存在。"},
      {e::kInvalidParameter, u8"参数错误。"},
      {e::kDiskFull, u8"磁盘空间不足。"},
      {e::kBadProgramFormat, u8"不是有效的应用程序。"},
      {e::kNameTooLong, u8"文件名或扩展名太长。"},
  };
  for (const Entry& entry : kEntries) {
    if (entry.error == windows_error) return Words(entry.text);
  }
  return Words(u8"系统错误 ") + std::to_string(windows_error) + Words(u8"。");
}

}  // namespace glyphdesk::platform
