// Plain files, opened by name relative to the current directory, with failures
// reported as Windows error numbers (2 file not found, 3 path not found,
// 5 access denied, 112 disk full, ...).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace glyphdesk::platform {

/// A native file handle; kNoFile when none is open.
using FileHandle = intptr_t;
inline constexpr FileHandle kNoFile = -1;

/// Windows error numbers the POSIX side maps its errors to.
namespace win_error {
inline constexpr int kFileNotFound = 2;
inline constexpr int kPathNotFound = 3;
inline constexpr int kTooManyOpenFiles = 4;
inline constexpr int kAccessDenied = 5;
inline constexpr int kInvalidHandle = 6;
inline constexpr int kNotEnoughMemory = 8;
inline constexpr int kWriteProtect = 19;
inline constexpr int kWriteFault = 29;
inline constexpr int kReadFault = 30;
inline constexpr int kGeneralFailure = 31;
inline constexpr int kSharingViolation = 32;
inline constexpr int kHandleEof = 38;
inline constexpr int kFileExists = 80;
inline constexpr int kInvalidParameter = 87;
inline constexpr int kDiskFull = 112;
inline constexpr int kBadProgramFormat = 193;
inline constexpr int kNameTooLong = 206;
}  // namespace win_error

/// Names are GBK bytes. On POSIX a name is looked up in its folder without
/// regard to ASCII letter case. Every function returns 0 on success or the
/// Windows error number.

/// Opens an existing file for reading.
int OpenForReading(std::string_view name, FileHandle* file);
/// Creates a file for writing, replacing an existing one (of any letter case
/// on POSIX) with an empty file. A name that stands for a symbolic link or a
/// folder is refused (access denied) and left as it is: the write never goes
/// through a link to another file.
int CreateForWriting(std::string_view name, FileHandle* file);
/// Reads up to `size` bytes; `*got` is 0 at the end of the file.
int ReadFile(FileHandle file, void* buffer, size_t size, size_t* got);
/// Writes all `size` bytes.
int WriteFile(FileHandle file, const void* buffer, size_t size);
int CloseFile(FileHandle file);
/// Removes the closed file `name` (of any letter case on POSIX).
int RemoveFile(std::string_view name);
/// Whether the file system can hold a file named `name` (GBK bytes, one
/// name without its folder) for its length: on Windows at most 255 UTF-16
/// characters, each GBK character being one; on POSIX at most 255 bytes
/// (NAME_MAX) of the UTF-8 name the host file is given, each two-byte GBK
/// character taking two or three of them.
bool FileNameFits(std::string_view name);

/// What a name in the current directory stands for, a link not followed.
enum class NameKind {
  kNothing,      ///< no file of the name
  kRegularFile,  ///< a plain file
  kOther,        ///< a folder, a symbolic link, a device, a pipe, ...
};
NameKind KindOfName(std::string_view name);

/// This process's number, for names of work files no other run takes.
uint32_t ProcessNumber();

/// Gives the closed file `from` the name `to` in one step, replacing a file
/// `to` (of any letter case on POSIX): `to` is the old file or the new one,
/// never a part of either.
int RenameFile(std::string_view from, std::string_view to);

}  // namespace glyphdesk::platform
