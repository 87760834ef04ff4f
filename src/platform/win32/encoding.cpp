#include "platform/encoding.h"

#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform {

namespace {

constexpr UINT kGbk = 936;
constexpr char kReplacementUtf8[] = "\xEF\xBF\xBD";  // U+FFFD

std::wstring ToWide(UINT code_page, DWORD flags, std::string_view bytes) {
  if (bytes.empty()) return {};
  const int size = static_cast<int>(bytes.size());
  const int length = MultiByteToWideChar(code_page, flags, bytes.data(), size, nullptr, 0);
  if (length <= 0) return {};
  std::wstring wide(static_cast<size_t>(length), L'\0');
  MultiByteToWideChar(code_page, flags, bytes.data(), size, wide.data(), length);
  return wide;
}

std::string FromWide(UINT code_page, std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  // The default character "?" stands for what the code page cannot hold; UTF-8
  // takes no default character.
  const char* fallback = code_page == CP_UTF8 ? nullptr : "?";
  const int length =
      WideCharToMultiByte(code_page, 0, wide.data(), size, nullptr, 0, fallback, nullptr);
  if (length <= 0) return {};
  std::string bytes(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(code_page, 0, wide.data(), size, bytes.data(), length, fallback, nullptr);
  return bytes;
}

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  return FromWide(kGbk, ToWide(CP_UTF8, 0, utf8));
}

std::string GbkToUtf8(std::string_view gbk) {
  // Whole texts are converted in one call; only a text holding a sequence that
  // is not GBK is taken a character at a time, so that each bad sequence
  // becomes U+FFFD (the system would put its own default character there).
  const std::wstring whole = ToWide(kGbk, MB_ERR_INVALID_CHARS, gbk);
  if (!whole.empty() || gbk.empty()) return FromWide(CP_UTF8, whole);
  std::string utf8;
  for (size_t i = 0; i < gbk.size();) {
    const bool lead = IsDBCSLeadByteEx(kGbk, static_cast<BYTE>(gbk[i])) != 0;
    const size_t length = lead && i + 1 < gbk.size() ? 2 : 1;
    const std::wstring wide = ToWide(kGbk, MB_ERR_INVALID_CHARS, gbk.substr(i, length));
    if (wide.empty()) {
      utf8 += kReplacementUtf8;
      // A lead byte with a trail byte that does not fit: the trail byte may
      // start a character of its own.
      i += 1;
    } else {
      utf8 += FromWide(CP_UTF8, wide);
      i += length;
    }
  }
  return utf8;
}

std::optional<std::string> Utf8ToGbkExactly(std::string_view utf8) {
  if (utf8.empty()) return std::string();
  const std::wstring wide = ToWide(CP_UTF8, MB_ERR_INVALID_CHARS, utf8);
  if (wide.empty()) return std::nullopt;  // not UTF-8
  // No best fit: the system would otherwise put a near letter ("a" for "ä")
  // in the place of one that code page 936 lacks, and name another file.
  const int size = static_cast<int>(wide.size());
  BOOL used_default = FALSE;
  const int length = WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, nullptr, 0,
                                         nullptr, &used_default);
  if (length <= 0 || used_default) return std::nullopt;
  std::string gbk(static_cast<size_t>(length), '\0');
  WideCharToMultiByte(kGbk, WC_NO_BEST_FIT_CHARS, wide.data(), size, gbk.data(), length, nullptr,
                      &used_default);
  if (used_default || ToWide(kGbk, MB_ERR_INVALID_CHARS, gbk) != wide) return std::nullopt;
  return gbk;
}

}  // namespace glyphdesk::platform
