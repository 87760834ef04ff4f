// Files with Windows names on a POSIX file system: names are GBK, letter case
// does not tell names apart, and failures are Windows error numbers.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <string>

#include "host/host_path.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/posix/windows_error.h"

namespace glyphdesk::platform {

int OpenForReading(std::string_view name, FileHandle* file) {
  *file = kNoFile;
  const host::ResolvedPath path = host::ResolveHostPath(GbkToUtf8(name));
  if (!path.folder_exists) return win_error::kPathNotFound;
  if (!path.exists) return win_error::kFileNotFound;
  const int fd = open(path.host.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return posix::WindowsErrorOf(errno, win_error::kReadFault);
  struct stat info;
  if (fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    close(fd);
    return win_error::kAccessDenied;
  }
  *file = fd;
  return 0;
}

int CreateForWriting(std::string_view name, FileHandle* file) {
  *file = kNoFile;
  const host::ResolvedPath path = host::ResolveHostPath(GbkToUtf8(name));
  if (!path.folder_exists) return win_error::kPathNotFound;
  // O_NOFOLLOW refuses a link at the last component (ELOOP), and a pipe
  // without a reader does not hold the program (ENXIO). The file is opened
  // without truncating: only a regular file is emptied.
  const int fd =
      open(path.host.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    return errno == ELOOP ? win_error::kAccessDenied
                          : posix::WindowsErrorOf(errno, win_error::kWriteFault);
  }
  struct stat info;
  if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    close(fd);
    return win_error::kAccessDenied;
  }
  // An empty file is left as it is: truncating it would change nothing but
  // have ext4 write the file out when it is closed, as it does for a file
  // emptied to be written afresh.
  if (S_ISREG(info.st_mode) && info.st_size > 0 && ftruncate(fd, 0) != 0) {
    const int error = errno;
    close(fd);
    return posix::WindowsErrorOf(error, win_error::kWriteFault);
  }
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  *file = fd;
  return 0;
}

int ReadFile(FileHandle file, void* buffer, size_t size, size_t* got) {
  *got = 0;
  for (;;) {
    const ssize_t count = read(static_cast<int>(file), buffer, size);
    if (count >= 0) {
      *got = static_cast<size_t>(count);
      return 0;
    }
    if (errno != EINTR) return posix::WindowsErrorOf(errno, win_error::kReadFault);
  }
}

int WriteFile(FileHandle file, const void* buffer, size_t size) {
  const char* next = static_cast<const char*>(buffer);
  while (size > 0) {
    const ssize_t count = write(static_cast<int>(file), next, size);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) return posix::WindowsErrorOf(errno, win_error::kWriteFault);
    if (count == 0) return win_error::kDiskFull;
    next += count;
    size -= static_cast<size_t>(count);
  }
  return 0;
}

int CloseFile(FileHandle file) {
  if (file == kNoFile) return win_error::kInvalidHandle;
  if (close(static_cast<int>(file)) != 0 && errno != EINTR) {
    return posix::WindowsErrorOf(errno, win_error::kWriteFault);
  }
  return 0;
}

int RenameFile(std::string_view from, std::string_view to) {
  const host::ResolvedPath source = host::ResolveHostPath(GbkToUtf8(from));
  if (!source.folder_exists) return win_error::kPathNotFound;
  if (!source.exists) return win_error::kFileNotFound;
  const host::ResolvedPath target = host::ResolveHostPath(GbkToUtf8(to));
  if (!target.folder_exists) return win_error::kPathNotFound;
  struct stat info;
  if (target.exists && lstat(target.host.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
    return win_error::kAccessDenied;
  }
  if (rename(source.host.c_str(), target.host.c_str()) != 0) {
    return posix::WindowsErrorOf(errno, win_error::kWriteFault);
  }
  return 0;
}

NameKind KindOfName(std::string_view name) {
  const host::ResolvedPath path = host::ResolveHostPath(GbkToUtf8(name));
  struct stat info;
  if (!path.exists || lstat(path.host.c_str(), &info) != 0) return NameKind::kNothing;
  return S_ISREG(info.st_mode) ? NameKind::kRegularFile : NameKind::kOther;
}

uint32_t ProcessNumber() {
  return static_cast<uint32_t>(getpid());
}

bool FileNameFits(std::string_view name) {
#ifdef NAME_MAX
  constexpr size_t kLongestName = NAME_MAX;
#else
  constexpr size_t kLongestName = 255;
#endif
  return GbkToUtf8(name).size() <= kLongestName;
}

}  // namespace glyphdesk::platform
