#include "platform/win32/font_path.h"

#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform::win32 {

namespace {

constexpr UINT kGbk = 936;

std::wstring FullPath(const std::wstring& path) {
  const DWORD length = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
  if (length == 0) return {};
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(path.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return {};
  full.resize(written);
  return full;
}

}  // namespace

}  // namespace glyphdesk::platform::win32

namespace glyphdesk::platform {

std::string ExpandPathVariables(std::string_view path) {
  const std::wstring wide = win32::FontPath(path, PathVariables::kExpanded);
  bool exact = false;
  const std::string expanded = win32::GbkOf(wide, &exact);
  return exact ? expanded : std::string();
}

}  // namespace glyphdesk::platform

namespace glyphdesk::platform::win32 {

std::wstring FontPath(std::string_view gbk_path, PathVariables variables) {
  if (gbk_path.empty()) return {};
  const int size = static_cast<int>(gbk_path.size());
  const int length =
      MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk_path.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring typed(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(kGbk, MB_ERR_INVALID_CHARS, gbk_path.data(), size, typed.data(), length);
  if (variables == PathVariables::kLiteral) return FullPath(typed);
  const DWORD expanded_length = ExpandEnvironmentStringsW(typed.c_str(), nullptr, 0);
  if (expanded_length == 0) return {};
  std::wstring expanded(expanded_length, L'\0');
  if (ExpandEnvironmentStringsW(typed.c_str(), expanded.data(), expanded_length) == 0) return {};
  expanded.resize(wcslen(expanded.c_str()));
  return FullPath(expanded);
}

std::string GbkOf(std::wstring_view wide, bool* exact) {
  *exact = true;
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  BOOL used_default = FALSE;
  const int length = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                         "?", &used_default);
  if (length <= 0) {
    *exact = false;
    return {};
  }
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, bytes.data(), length, "?",
                      &used_default);
  *exact = used_default == FALSE;
  return bytes;
}

bool FolderAllows(const std::wstring& folder, unsigned long rights) {
  if (folder.empty()) return false;
  const HANDLE handle =
      CreateFileW(folder.c_str(), rights, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                  nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (handle == INVALID_HANDLE_VALUE) return false;
  CloseHandle(handle);
  return true;
}

}  // namespace glyphdesk::platform::win32
