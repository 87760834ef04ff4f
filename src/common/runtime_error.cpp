#include "common/runtime_error.h"

#include <cstdio>

#include "common/short_text.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/system.h"

namespace glyphdesk {

namespace {

std::string Hex8(uintptr_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "%08X", static_cast<unsigned>(value & 0xFFFFFFFFu));
  return text;
}

/// `gbk` as the user's console shows text: the console's own code page, 936,
/// on Windows; UTF-8 on a POSIX terminal, as the screens are drawn there.
std::string ForTheUser(std::string_view gbk) {
#if defined(_WIN32)
  return std::string(gbk);
#else  // POSIX
  return platform::GbkToUtf8(gbk);
#endif
}

}  // namespace

std::string SystemErrorText(int windows_error) {
  namespace e = platform::win_error;
  struct Words {
    int error;
    std::u8string_view text;
  };
  // As a Simplified-Chinese Windows says them.
  static constexpr Words kWords[] = {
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
  for (const Words& words : kWords) {
    if (words.error == windows_error) return Gbk(words.text).Str();
  }
  return Gbk(u8"系统错误 ").Str() + std::to_string(windows_error) + Gbk(u8"。").Str();
}

int RuntimeErrorNumber(int windows_error) {
  if (windows_error >= 19 && windows_error <= 31) return windows_error + 131;
  return windows_error;
}

std::string RuntimeErrorReport(int number, const std::vector<uintptr_t>& places) {
  const uintptr_t where = places.empty() ? 0 : places.front();
  std::string report = "Runtime error " + std::to_string(number) + " at $" + Hex8(where) + "\r\n";
  for (size_t i = 0; i < places.size() && i < 9; ++i) report += "  $" + Hex8(places[i]) + "\r\n";
  report += "\r\n";
  return report;
}

void RuntimeError(int windows_error) {
  RuntimeError(windows_error, {});
}

void RuntimeError(int windows_error, std::string_view message) {
  const int number = RuntimeErrorNumber(windows_error);
  std::string report;
  if (!message.empty()) report.append(ForTheUser(message)).append("\r\n");
  report += RuntimeErrorReport(number, platform::CallerAddresses(9));
  platform::RestoreConsole();
  platform::WriteStandardOutput(report);
  platform::ExitProcess(number);
}

void RuntimeErrorFor(std::string_view what, int windows_error) {
  RuntimeError(windows_error,
               std::string(what) + Gbk(u8"：").Str() + SystemErrorText(windows_error));
}

}  // namespace glyphdesk
