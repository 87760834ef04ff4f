#include "platform/system.h"

#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform {

void WriteStandardOutput(std::string_view bytes) {
  const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
  while (!bytes.empty()) {
    DWORD written = 0;
    if (!::WriteFile(output, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
        written == 0) {
      return;
    }
    bytes.remove_prefix(written);
  }
}

// Kept out of line, so that its own frame is the one skipped below.
#if defined(_MSC_VER)
__declspec(noinline)
#else
__attribute__((noinline))
#endif
    std::vector<uintptr_t> CallerAddresses(int max_frames) {
  if (max_frames <= 0) return {};
  // Frame 0 is this function, frame 1 the function that called it.
  constexpr DWORD kSkip = 2;
  std::vector<void*> frames(static_cast<size_t>(max_frames));
  const USHORT count =
      RtlCaptureStackBackTrace(kSkip, static_cast<DWORD>(max_frames), frames.data(), nullptr);
  std::vector<uintptr_t> addresses;
  addresses.reserve(count);
  for (USHORT i = 0; i < count; ++i) addresses.push_back(reinterpret_cast<uintptr_t>(frames[i]));
  return addresses;
}

// The console keeps no mode of the program's: there is nothing to undo.
void RestoreConsole() {}

void ExitProcess(int code) {
  ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace glyphdesk::platform
