#include <execinfo.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "platform/posix/write_all.h"
#include "platform/system.h"

namespace glyphdesk::platform {

void WriteStandardOutput(std::string_view bytes) {
  posix::WriteAll(STDOUT_FILENO, bytes);
}

std::vector<uintptr_t> CallerAddresses(int max_frames) {
  // Two more frames than asked: this function and its caller.
  std::vector<void*> frames(max_frames + 2);
  const int count = backtrace(frames.data(), static_cast<int>(frames.size()));
  std::vector<uintptr_t> addresses;
  for (int i = 2; i < count; ++i) addresses.push_back(reinterpret_cast<uintptr_t>(frames[i]));
  return addresses;
}

// The terminal device notes and puts back the terminal's modes itself.
void SaveConsole() {}

void ExitProcess(int code) {
  RestoreConsole();
  std::exit(code);
}

}  // namespace glyphdesk::platform
