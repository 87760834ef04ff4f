// Every message the stand-in prints, as a Simplified-Chinese command prompt
// words it. The texts are UTF-8 here and GBK once built; arguments are GBK.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glyphdesk::standin::messages {

std::string FileNotFound();        // 系统找不到指定的文件。
std::string PathNotFound();        // 系统找不到指定的路径。
std::string DriveNotFound();       // 系统找不到指定的驱动器。
std::string AccessDenied();        // 拒绝访问。
std::string SyntaxError();         // 命令语法不正确。
std::string BadName();             // 文件名、目录名或卷标语法不正确。
std::string NameTooLong();         // 文件名过长。
std::string InvalidFolderName();   // 目录名称无效。
std::string FolderNotEmpty();      // 目录不是空的。
std::string FileInUse();           // 另一个程序正在使用此文件，进程无法访问。
std::string DiskFull();            // 磁盘空间不足。
std::string NameTaken();           // 当文件已存在时，无法创建该文件。
std::string CopyOntoItself();      // 文件无法复制到它本身。
std::string NameTakenOrMissing();  // 存在一个重名文件，或是找不到文件。
std::string RegistryNotFound();    // 错误: 系统找不到指定的注册表项或值。
std::string RegistryError(std::string_view message);   // 错误: X
std::string OperationDone();                           // 操作成功完成。
std::string RegistrySyntaxError();                     // 错误: 无效语法。
std::string RegistryValueKept(std::string_view name);  // 值 X 已存在，要覆盖吗(Yes/No)? No
std::string NoFileFound();                             // 找不到文件
std::string InvalidCodePage();                         // 无效代码页
std::string ActiveCodePage();                          // 活动代码页: 936
std::string EchoState(bool on);    // ECHO 处于打开状态。 / ECHO 处于关闭状态。
std::string HostError(int error);  // an errno with no message of its own

std::string AlreadyExists(std::string_view path);      // 子目录或文件 X 已经存在。
std::string CannotFind(std::string_view path);         // 找不到 X
std::string CannotFindFile(std::string_view name);     // 系统找不到文件 X。
std::string FileNotFoundNamed(std::string_view path);  // 找不到文件 - X
std::string NotDefined(std::string_view name);         // 环境变量 X 没有定义
std::string InvalidSwitch(std::string_view option);    // 无效开关 - "X"。
std::string Confirm(std::string_view what);            // X, 是否确认(Y/N)?
std::string Copied(int count);                         // 已复制         1 个文件。
std::string MovedFiles(int count);                     // 移动了         1 个文件。
std::string MovedFolders(int count);                   // 移动了         1 个目录。
std::string UnknownCommand(std::string_view command);  // 'X' 不是内部或外部命令，也不是可运行的程序
std::string UnknownCommandSecondLine();                // 或批处理文件。
std::string UnsupportedOperator(std::string_view op);  // 此处不支持 X 操作符。

/// The message for a failed host call with `error` (errno), for a file
/// (`is_file`) or a path.
std::string ForErrno(int error, bool is_file);

// The listing.
std::string VolumeLine(char drive);               //  驱动器 C 中的卷没有标签。
std::string SerialLine(uint32_t serial);          //  卷的序列号是 XXXX-XXXX
std::string FolderLine(std::string_view folder);  //  C:\Windows\Fonts 的目录
std::string FilesLine(uint64_t count, uint64_t bytes);
std::string FoldersLine(uint64_t count, uint64_t free_bytes);

}  // namespace glyphdesk::standin::messages
