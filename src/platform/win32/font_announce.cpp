// Fonts loaded into and out of the session with GDI, the session told, and
// whether this program may change the system's fonts.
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

// Whether something keeps the file from being moved: a file the session has
// loaded is held open so that it cannot be renamed or deleted until the last
// load is taken back and no device context uses it any more. A file that is
// not there is held by nobody.
bool FileIsHeld(const std::wstring& wide) {
  const HANDLE handle =
      CreateFileW(wide.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (handle != INVALID_HANDLE_VALUE) {
    CloseHandle(handle);
    return false;
  }
  const DWORD error = GetLastError();
  return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

}  // namespace

bool LoadFontIntoSession(std::string_view path, PathVariables variables) {
  const std::wstring wide = win32::FontPath(path, variables);
  return !wide.empty() && AddFontResourceW(wide.c_str()) > 0;
}

int UnloadFontFromSession(std::string_view path, PathVariables variables) {
  const std::wstring wide = win32::FontPath(path, variables);
  if (wide.empty()) return 0;
  // The loads are taken back only while the file is held: one that nothing
  // holds moves as it is, and GDI is not asked at all. That matters where
  // the font calls do not hold the files they load (Wine reads them with the
  // host's own calls): there, taking back a load of a file in the fonts
  // folder that an earlier process made faults inside GDI, which hands the
  // fault back as the result and stays locked, so the next font call never
  // returns.
  int unloaded = 0;
  while (unloaded < kMostLoads && FileIsHeld(wide)) {
    // TRUE for each load taken back, FALSE once none is left; a negative
    // value is a fault's status handed back in its place, never a success.
    if (RemoveFontResourceW(wide.c_str()) <= 0) break;
    ++unloaded;
  }
  return unloaded;
}

FontsAccess SystemFontsAccess() {
  // Opening asks for the rights and changes nothing: the folder with the
  // right to add and remove files in it, the key with the right to set and
  // delete values.
  const std::wstring folder = win32::FontPath("%windir%\\Fonts", PathVariables::kExpanded);
  if (!win32::FolderAllows(folder, FILE_ADD_FILE | FILE_DELETE_CHILD)) {
    return FontsAccess::kFolderDenied;
  }
  HKEY key = nullptr;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts",
                    0, KEY_SET_VALUE | KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) {
    return FontsAccess::kKeyDenied;
  }
  RegCloseKey(key);
  return FontsAccess::kGranted;
}

bool RefreshesFontCache() {
  return false;
}

bool AnnounceFontChange(std::string_view) {
  DWORD_PTR answer = 0;
  return SendMessageTimeoutW(HWND_BROADCAST, WM_FONTCHANGE, 0, 0, SMTO_ABORTIFHUNG | SMTO_NORMAL,
                             kAnswerMilliseconds, &answer) != 0;
}

}  // namespace glyphdesk::platform
