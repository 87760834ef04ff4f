#include "platform/system.h"

#include <cstdlib>
#include <string>

#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform {

namespace {

/// The console as the program found it.
struct FoundConsole {
  bool saved = false;
  UINT input_code_page = 0;
  UINT output_code_page = 0;
  bool has_title = false;
  std::wstring title;
};

FoundConsole& Found() {
  static FoundConsole found;
  return found;
}

BOOL WINAPI OnConsoleControl(DWORD) {
  RestoreConsole();
  // The system's own handling ends the program.
  return FALSE;
}

LONG WINAPI OnCrash(EXCEPTION_POINTERS*) {
  RestoreConsole();
  return EXCEPTION_CONTINUE_SEARCH;
}

}  // namespace

void SaveConsole() {
  FoundConsole& found = Found();
  if (found.saved) return;
  found.input_code_page = GetConsoleCP();
  found.output_code_page = GetConsoleOutputCP();
  // The title may be longer than any buffer of a fixed size: grow until it fits.
  for (DWORD size = 256; size <= 65536; size *= 4) {
    std::wstring title(size, L'\0');
    SetLastError(ERROR_SUCCESS);
    const DWORD length = GetConsoleTitleW(title.data(), size);
    if (length == 0 && GetLastError() != ERROR_SUCCESS) break;
    if (length + 1 < size) {
      title.resize(length);
      found.title = title;
      found.has_title = true;
      break;
    }
  }
  found.saved = found.input_code_page != 0 || found.output_code_page != 0 || found.has_title;
  if (!found.saved) return;  // no console
  SetConsoleCtrlHandler(OnConsoleControl, TRUE);
  SetUnhandledExceptionFilter(OnCrash);
  std::atexit([] { RestoreConsole(); });
}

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

void RestoreConsole() {
  const FoundConsole& found = Found();
  if (!found.saved) return;
  if (found.input_code_page != 0 && GetConsoleCP() != found.input_code_page) {
    SetConsoleCP(found.input_code_page);
  }
  if (found.output_code_page != 0 && GetConsoleOutputCP() != found.output_code_page) {
    SetConsoleOutputCP(found.output_code_page);
  }
  if (found.has_title) SetConsoleTitleW(found.title.c_str());
}

void ExitProcess(int code) {
  RestoreConsole();
  ::ExitProcess(static_cast<UINT>(code));
}

}  // namespace glyphdesk::platform
