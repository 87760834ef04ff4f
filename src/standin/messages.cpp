#include "standin/messages.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/gbk.h"
#include "standin/text.h"

namespace glyphdesk::standin::messages {

namespace {

std::string Counted(std::string_view before, int count, std::string_view after) {
  char number[32];
  std::snprintf(number, sizeof number, "%10d", count);
  return Gbk(before) + number + Gbk(after);
}

std::string RightAligned(const std::string& text, size_t width) {
  return text.size() >= width ? text : std::string(width - text.size(), ' ') + text;
}

}  // namespace

std::string FileNotFound() {
  return Gbk("系统找不到指定的文件。");
}
std::string PathNotFound() {
  return Gbk("系统找不到指定的路径。");
}
std::string DriveNotFound() {
  return Gbk("系统找不到指定的驱动器。");
}
std::string AccessDenied() {
  return Gbk("拒绝访问。");
}
std::string SyntaxError() {
  return Gbk("命令语法不正确。");
}
std::string BadName() {
  return Gbk("文件名、目录名或卷标语法不正确。");
}
std::string NameTooLong() {
  return Gbk("文件名过长。");
}
std::string InvalidFolderName() {
  return Gbk("目录名称无效。");
}
std::string FolderNotEmpty() {
  return Gbk("目录不是空的。");
}
std::string FileInUse() {
  return Gbk("另一个程序正在使用此文件，进程无法访问。");
}
std::string NameTaken() {
  return Gbk("当文件已存在时，无法创建该文件。");
}
std::string DiskFull() {
  return Gbk("磁盘空间不足。");
}
std::string CopyOntoItself() {
  return Gbk("文件无法复制到它本身。");
}

std::string NameTakenOrMissing() {
  return Gbk("存在一个重名文件，或是找不到文件。");
}

std::string RegistryError(std::string_view message) {
  return Gbk("错误: ") + std::string(message);
}
std::string RegistryNotFound() {
  return Gbk("错误: 系统找不到指定的注册表项或值。");
}

std::string RegistrySyntaxError() {
  return Gbk("错误: 无效语法。");
}

std::string OperationDone() {
  return Gbk("操作成功完成。");
}

std::string RegistryValueKept(std::string_view name) {
  return Gbk("值 ") + std::string(name) + Gbk(" 已存在，要覆盖吗(Yes/No)? No");
}
std::string NoFileFound() {
  return Gbk("找不到文件");
}
std::string InvalidCodePage() {
  return Gbk("无效代码页");
}
std::string ActiveCodePage() {
  return Gbk("活动代码页: 936");
}
std::string EchoState(bool on) {
  return Gbk(on ? "ECHO 处于打开状态。" : "ECHO 处于关闭状态。");
}
std::string HostError(int error) {
  return Gbk(std::strerror(error));
}

std::string AlreadyExists(std::string_view path) {
  return Gbk("子目录或文件 ") + std::string(path) + Gbk(" 已经存在。");
}
std::string CannotFind(std::string_view path) {
  return Gbk("找不到 ") + std::string(path);
}
std::string CannotFindFile(std::string_view name) {
  return Gbk("系统找不到文件 ") + std::string(name) + Gbk("。");
}
std::string FileNotFoundNamed(std::string_view path) {
  return Gbk("找不到文件 - ") + std::string(path);
}
std::string NotDefined(std::string_view name) {
  return Gbk("环境变量 ") + std::string(name) + Gbk(" 没有定义");
}
std::string InvalidSwitch(std::string_view option) {
  return Gbk("无效开关 - \"") + std::string(option) + Gbk("\"。");
}
std::string Confirm(std::string_view what) {
  return std::string(what) + Gbk(", 是否确认(Y/N)? ");
}
std::string Copied(int count) {
  return Counted("已复制", count, " 个文件。");
}
std::string MovedFiles(int count) {
  return Counted("移动了", count, " 个文件。");
}
std::string MovedFolders(int count) {
  return Counted("移动了", count, " 个目录。");
}
std::string UnknownCommand(std::string_view command) {
  return "'" + std::string(command) + Gbk("' 不是内部或外部命令，也不是可运行的程序");
}
std::string UnknownCommandSecondLine() {
  return Gbk("或批处理文件。");
}
std::string UnsupportedOperator(std::string_view op) {
  return Gbk("此处不支持 ") + std::string(op) + Gbk(" 操作符。");
}

std::string ForErrno(int error, bool is_file) {
  switch (error) {
    case ENOENT:
      return is_file ? FileNotFound() : PathNotFound();
    case ENOTDIR:
      return PathNotFound();
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
    case EINVAL:
      return AccessDenied();
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return DiskFull();
    case EBUSY:
    case ETXTBSY:
      return FileInUse();
    case ENOTEMPTY:
      return FolderNotEmpty();
    case ENAMETOOLONG:
      return BadName();
    case EEXIST:
      return NameTaken();
    default:
      return HostError(error);
  }
}

std::string VolumeLine(char drive) {
  return Gbk(" 驱动器 ") + std::string(1, drive) + Gbk(" 中的卷没有标签。");
}
std::string SerialLine(uint32_t serial) {
  char text[16];
  std::snprintf(text, sizeof text, "%04X-%04X", static_cast<unsigned>(serial >> 16),
                static_cast<unsigned>(serial & 0xFFFF));
  return Gbk(" 卷的序列号是 ") + text;
}
std::string FolderLine(std::string_view folder) {
  return " " + std::string(folder) + Gbk(" 的目录");
}
std::string FilesLine(uint64_t count, uint64_t bytes) {
  return RightAligned(WithSeparators(count), 16) + Gbk(" 个文件 ") +
         RightAligned(WithSeparators(bytes), 14) + Gbk(" 字节");
}
std::string FoldersLine(uint64_t count, uint64_t free_bytes) {
  return RightAligned(WithSeparators(count), 16) + Gbk(" 个目录 ") +
         RightAligned(WithSeparators(free_bytes), 14) + Gbk(" 可用字节");
}

}  // namespace glyphdesk::standin::messages
