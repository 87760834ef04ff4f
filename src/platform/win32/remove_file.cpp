// Removing a file on Windows.
#include <string>

#include "platform/files.h"
#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform {

int RemoveFile(std::string_view name) {
  const std::string path(name);
  if (DeleteFileA(path.c_str())) return 0;
  const DWORD error = GetLastError();
  return error == 0 ? win_error::kAccessDenied : static_cast<int>(error);
}

}  // namespace glyphdesk::platform
