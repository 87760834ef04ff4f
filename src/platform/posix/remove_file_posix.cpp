// Removing a file with a Windows name on a POSIX file system.
#include <unistd.h>

#include <cerrno>

#include "host/host_path.h"
#include "platform/encoding.h"
#include "platform/files.h"
#include "platform/posix/windows_error.h"

namespace glyphdesk::platform {

int RemoveFile(std::string_view name) {
  const host::ResolvedPath path = host::ResolveHostPath(GbkToUtf8(name));
  if (!path.folder_exists) return win_error::kPathNotFound;
  if (!path.exists) return win_error::kFileNotFound;
  if (unlink(path.host.c_str()) != 0) return posix::WindowsErrorOf(errno, win_error::kWriteFault);
  return 0;
}

}  // namespace glyphdesk::platform
