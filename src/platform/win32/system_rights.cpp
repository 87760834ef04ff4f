// Administrator rights and the Windows version, for the choice between the
// machine's fonts and the current user's.
#include <string>

#include "platform/font_files.h"
#include "platform/system.h"
#include "platform/win32/font_path.h"
#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform {

namespace {

/// The first build of Windows 10 version 1809, which installs fonts for one
/// user.
constexpr DWORD kFirstUserFontsBuild = 17763;

bool& WithoutRights() {
  static bool without = false;
  return without;
}

/// The key below HKEY_CURRENT_USER that the user's fonts have their values
/// under, and the key it is made in.
constexpr wchar_t kUserFontsKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
constexpr wchar_t kUserFontsParentKey[] = L"Software\\Microsoft\\Windows NT\\CurrentVersion";

}  // namespace

bool HasAdministratorRights() {
  if (WithoutRights()) return false;
  SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
  PSID administrators = nullptr;
  if (!AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS,
                                0, 0, 0, 0, 0, 0, &administrators)) {
    return false;
  }
  // The token of an administrator's account that is not elevated holds the
  // group for denying only: it does not count as a member.
  BOOL member = FALSE;
  if (!CheckTokenMembership(nullptr, administrators, &member)) member = FALSE;
  FreeSid(administrators);
  // An administrator who still may not change the machine's fonts (a fonts
  // folder or key locked down for everyone) is better served with the
  // user's own than refused.
  return member != FALSE && SystemFontsAccess() == FontsAccess::kGranted;
}

bool SupportsUserFonts() {
  // GetVersionEx answers as the manifest lets it; RtlGetVersion gives the
  // system's own numbers.
  using GetVersionCall = LONG(WINAPI*)(PRTL_OSVERSIONINFOW);
  const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
  if (!ntdll) return false;
  const auto get_version = reinterpret_cast<GetVersionCall>(
      reinterpret_cast<void*>(GetProcAddress(ntdll, "RtlGetVersion")));
  if (!get_version) return false;
  RTL_OSVERSIONINFOW version = {};
  version.dwOSVersionInfoSize = sizeof version;
  if (get_version(&version) != 0) return false;
  if (version.dwMajorVersion != 10) return version.dwMajorVersion > 10;
  return version.dwBuildNumber >= kFirstUserFontsBuild;
}

void CountAsWithoutAdministratorRights() {
  WithoutRights() = true;
}

FontsAccess UserFontsAccess() {
  // The folder may not be there before the first font: then the nearest
  // folder above it that is, where the missing ones are made.
  std::wstring folder =
      win32::FontPath("%LOCALAPPDATA%\\Microsoft\\Windows\\Fonts", PathVariables::kExpanded);
  while (!folder.empty() && GetFileAttributesW(folder.c_str()) == INVALID_FILE_ATTRIBUTES) {
    const size_t cut = folder.rfind(L'\\');
    folder = cut == std::wstring::npos || cut < 3 ? std::wstring() : folder.substr(0, cut);
  }
  if (!win32::FolderAllows(folder, FILE_ADD_FILE | FILE_ADD_SUBDIRECTORY)) {
    return FontsAccess::kFolderDenied;
  }
  HKEY key = nullptr;
  LONG opened =
      RegOpenKeyExW(HKEY_CURRENT_USER, kUserFontsKey, 0, KEY_SET_VALUE | KEY_QUERY_VALUE, &key);
  if (opened == ERROR_FILE_NOT_FOUND) {
    opened = RegOpenKeyExW(HKEY_CURRENT_USER, kUserFontsParentKey, 0, KEY_CREATE_SUB_KEY, &key);
  }
  if (opened != ERROR_SUCCESS) return FontsAccess::kKeyDenied;
  RegCloseKey(key);
  return FontsAccess::kGranted;
}

}  // namespace glyphdesk::platform
