// POSIX error numbers as the Windows error numbers the program reports.
#pragma once

#include <cerrno>

#include "platform/files.h"

namespace glyphdesk::platform::posix {

/// The Windows error number for `error` (an errno value); `otherwise` for one
/// Windows has no counterpart of.
inline int WindowsErrorOf(int error, int otherwise) {
  switch (error) {
    case ENOENT:
      return win_error::kFileNotFound;
    case ENOTDIR:
      return win_error::kPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR:
      return win_error::kAccessDenied;
    case EROFS:  // a read-only file system: Windows's write-protected medium
      return win_error::kWriteProtect;
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
      return win_error::kDiskFull;
    case EMFILE:
    case ENFILE:
      return win_error::kTooManyOpenFiles;
    case ENAMETOOLONG:
      return win_error::kNameTooLong;
    case EBADF:
      return win_error::kInvalidHandle;
    case ENOMEM:
    case EAGAIN:
      return win_error::kNotEnoughMemory;
    case EEXIST:
      return win_error::kFileExists;
    case EBUSY:
    case ETXTBSY:
      return win_error::kSharingViolation;
    case ENOEXEC:
      return win_error::kBadProgramFormat;
    default:
      return otherwise;
  }
}

}  // namespace glyphdesk::platform::posix
