#include "platform/files.h"

#include <algorithm>
#include <string>

#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform {

namespace {

HANDLE ToHandle(FileHandle file) {
  return reinterpret_cast<HANDLE>(file);
}

int LastError() {
  const DWORD error = GetLastError();
  return error == 0 ? win_error::kAccessDenied : static_cast<int>(error);
}

// The file is opened without sharing, for reading as for writing: while the
// program holds a file open no other program may open it, and none may change
// or delete a file the program is reading.
int Open(std::string_view name, DWORD access, DWORD disposition, FileHandle* file) {
  *file = kNoFile;
  const std::string path(name);
  const HANDLE handle =
      CreateFileA(path.c_str(), access, 0, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return LastError();
  *file = reinterpret_cast<FileHandle>(handle);
  return 0;
}

// ReadFile and WriteFile take at most a DWORD's worth of bytes at a time.
constexpr size_t kMaxChunk = 1u << 30;

}  // namespace

int OpenForReading(std::string_view name, FileHandle* file) {
  return Open(name, GENERIC_READ, OPEN_EXISTING, file);
}

int CreateForWriting(std::string_view name, FileHandle* file) {
  // A folder, a link or a junction under the name is not written through.
  if (KindOfName(name) == NameKind::kOther) {
    *file = kNoFile;
    return win_error::kAccessDenied;
  }
  return Open(name, GENERIC_WRITE, CREATE_ALWAYS, file);
}

int ReadFile(FileHandle file, void* buffer, size_t size, size_t* got) {
  *got = 0;
  DWORD read = 0;
  if (!::ReadFile(ToHandle(file), buffer, static_cast<DWORD>(std::min(size, kMaxChunk)), &read,
                  nullptr)) {
    return LastError();
  }
  *got = read;
  return 0;
}

int WriteFile(FileHandle file, const void* buffer, size_t size) {
  const char* bytes = static_cast<const char*>(buffer);
  while (size > 0) {
    DWORD written = 0;
    if (!::WriteFile(ToHandle(file), bytes, static_cast<DWORD>(std::min(size, kMaxChunk)), &written,
                     nullptr)) {
      return LastError();
    }
    // A write that takes nothing without failing: the disk is full.
    if (written == 0) return win_error::kDiskFull;
    bytes += written;
    size -= written;
  }
  return 0;
}

int CloseFile(FileHandle file) {
  return CloseHandle(ToHandle(file)) ? 0 : LastError();
}

int RenameFile(std::string_view from, std::string_view to) {
  const std::string source(from), target(to);
  return MoveFileExA(source.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING) ? 0 : LastError();
}

NameKind KindOfName(std::string_view name) {
  const std::string path(name);
  const DWORD attributes = GetFileAttributesA(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return NameKind::kNothing;
  constexpr DWORD kNotPlain =
      FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
  return (attributes & kNotPlain) != 0 ? NameKind::kOther : NameKind::kRegularFile;
}

uint32_t ProcessNumber() {
  return static_cast<uint32_t>(GetCurrentProcessId());
}

bool FileNameFits(std::string_view name) {
  // The longest name NTFS and FAT32 hold, in UTF-16 units.
  constexpr int kLongestName = 255;
  if (name.empty()) return true;
  const int units =
      MultiByteToWideChar(936, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
  return units <= kLongestName;
}

}  // namespace glyphdesk::platform
