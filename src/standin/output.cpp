#include "standin/output.h"

#include <unistd.h>

#include <cerrno>

#include "host/gbk.h"

namespace glyphdesk::standin {

void WriteToFd(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(fd, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return;  // nobody reads the interpreter's failures to print
    }
    bytes.remove_prefix(static_cast<size_t>(written));
  }
}

void TerminalOutput::Write(std::string_view bytes) {
  std::string text = host::GbkToUtf8(bytes);
  std::string shown;
  shown.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    shown += text[i];
  }
  WriteToFd(fd_, shown);
}

void FileOutput::Write(std::string_view bytes) {
  pending_.append(bytes);
  if (pending_.size() >= 64 * 1024) Flush();
}

void FileOutput::Flush() {
  WriteToFd(fd_, pending_);
  pending_.clear();
}

}  // namespace glyphdesk::standin
