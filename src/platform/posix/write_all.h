// Writing to a file descriptor on the POSIX side.
#pragma once

#include <unistd.h>

#include <cerrno>
#include <string_view>

namespace glyphdesk::platform::posix {

/// Writes all of `bytes` to `fd`, going on after interruptions; gives up
/// quietly on an error, as there is nowhere left to report it. Safe in a
/// signal handler.
inline void WriteAll(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

}  // namespace glyphdesk::platform::posix
