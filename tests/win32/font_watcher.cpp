// A program already running when fonts change: a hidden top-level window
// that waits for WM_FONTCHANGE and then looks for a font family among the
// fonts it can enumerate, as a program showing a font list would.
//   glyphdesk_font_watcher.exe FAMILY RESULT_FILE [SECONDS]
// writes "before N" at once (N 1 when the family is there), then
// "changed N" when the fonts changed, or "no change" after SECONDS
// (default 60), and ends.
#include <cstdio>
#include <cstdlib>
#include <string>

#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

namespace {

std::wstring g_family;
FILE* g_result = nullptr;

int CALLBACK OnFamily(const LOGFONTW*, const TEXTMETRICW*, DWORD, LPARAM found) {
  *reinterpret_cast<bool*>(found) = true;
  return 0;
}

bool FamilyThere() {
  LOGFONTW wanted = {};
  wanted.lfCharSet = DEFAULT_CHARSET;
  wcsncpy(wanted.lfFaceName, g_family.c_str(), LF_FACESIZE - 1);
  const HDC screen = GetDC(nullptr);
  bool found = false;
  EnumFontFamiliesExW(screen, &wanted, OnFamily, reinterpret_cast<LPARAM>(&found), 0);
  ReleaseDC(nullptr, screen);
  return found;
}

void Note(const char* what, int value) {
  if (value < 0) {
    std::fprintf(g_result, "%s\n", what);
  } else {
    std::fprintf(g_result, "%s %d\n", what, value);
  }
  std::fflush(g_result);
}

LRESULT CALLBACK OnMessage(HWND window, UINT message, WPARAM w, LPARAM l) {
  if (message == WM_FONTCHANGE) {
    Note("changed", FamilyThere() ? 1 : 0);
    PostQuitMessage(0);
    return 0;
  }
  if (message == WM_TIMER) {
    Note("no change", -1);
    PostQuitMessage(1);
    return 0;
  }
  return DefWindowProcW(window, message, w, l);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s FAMILY RESULT_FILE [SECONDS]\n", argv[0]);
    return 2;
  }
  g_family.assign(argv[1], argv[1] + std::char_traits<char>::length(argv[1]));
  g_result = std::fopen(argv[2], "w");
  if (!g_result) return 2;
  const UINT seconds = argc > 3 ? static_cast<UINT>(std::atoi(argv[3])) : 60;

  WNDCLASSW type = {};
  type.lpfnWndProc = OnMessage;
  type.hInstance = GetModuleHandleW(nullptr);
  type.lpszClassName = L"GlyphDeskFontWatcher";
  RegisterClassW(&type);
  // A top-level window, never shown: broadcasts reach it, a message-only
  // window they would not.
  const HWND window = CreateWindowExW(0, type.lpszClassName, L"font watcher", WS_OVERLAPPED, 0, 0,
                                      10, 10, nullptr, nullptr, type.hInstance, nullptr);
  if (!window) {
    Note("no window", -1);
    return 2;
  }
  SetTimer(window, 1, seconds * 1000, nullptr);
  Note("before", FamilyThere() ? 1 : 0);
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  std::fclose(g_result);
  return static_cast<int>(message.wParam);
}
