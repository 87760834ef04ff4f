// Fonts loaded into and out of the session with GDI, and the session told.
#include "platform/font_files.h"
#include "platform/win32/font_path.h"
#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform {

namespace {

// Each window gets this long to answer; one that hangs is passed over at once.
constexpr UINT kAnswerMilliseconds = 1000;

// More loads of one file than any session makes: the loop below ends even if
// the system went on saying yes.
constexpr int kMostLoads = 1000;

}  // namespace

bool LoadFontIntoSession(std::string_view path, PathVariables variables) {
  const std::wstring wide = win32::FontPath(path, variables);
  return !wide.empty() && AddFontResourceW(wide.c_str()) > 0;
}

int UnloadFontFromSession(std::string_view path, PathVariables variables) {
  const std::wstring wide = win32::FontPath(path, variables);
  if (wide.empty()) return 0;
  int unloaded = 0;
  while (unloaded < kMostLoads && RemoveFontResourceW(wide.c_str())) ++unloaded;
  return unloaded;
}

bool AnnounceFontChange() {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                             kAnswerMilliseconds, &answer) != 0;
}

}  // namespace glyphdesk::platform
