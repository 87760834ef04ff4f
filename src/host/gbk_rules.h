// The rules of GBK text (code page 936) that every layer shares, on both
// sides: a byte from 0x81 to 0xFE opens a two-byte character whose second
// byte may look like an ASCII letter, a backslash or a caret and is never
// one. 0x80 (the euro sign in code page 936) and every byte below it stand
// alone. Letter case is ASCII case, and only in one-byte characters.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace glyphdesk::gbk {

/// True for the first byte of a two-byte character.
inline bool IsLeadByte(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

/// The bytes of the character at `text[i]`: 2 for a lead byte with a byte
/// after it, else 1 (a lead byte cut off at the end stands alone).
inline size_t CharLength(std::string_view text, size_t i) {
  return IsLeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
}

/// `text` with a to z made capitals in one-byte characters; second bytes stay.
inline std::string UpperAscii(std::string_view text) {
  std::string upper(text);
  for (size_t i = 0; i < upper.size(); i += CharLength(upper, i)) {
    if (upper[i] >= 'a' && upper[i] <= 'z') upper[i] = static_cast<char>(upper[i] - 'a' + 'A');
  }
  return upper;
}

/// `text` with A to Z made small in one-byte characters; second bytes stay.
inline std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (size_t i = 0; i < lower.size(); i += CharLength(lower, i)) {
    if (lower[i] >= 'A' && lower[i] <= 'Z') lower[i] = static_cast<char>(lower[i] - 'A' + 'a');
  }
  return lower;
}

/// The UTF-16 units `text` takes on Windows: one for each character, since
/// every GBK character lies in Unicode's first plane.
inline size_t Utf16Units(std::string_view text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size(); i += CharLength(text, i)) ++units;
  return units;
}

/// The longest full path (drive, folders and name, "C:\..." and the null
/// that ends it) that Windows carries without long-path support, in UTF-16
/// units: MAX_PATH.
inline constexpr size_t kMaxPathUnits = 260;

/// Whether Windows can carry the full path `path` (GBK, drive included).
inline bool FitsWindowsPath(std::string_view path) {
  return Utf16Units(path) + 1 <= kMaxPathUnits;
}

/// Equal apart from the case of ASCII letters in one-byte characters: "乤"
/// (81 61) and "丄" (81 41) are two names.
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size();) {
    // Up to here both texts are the same characters, so a character starts
    // at `i` in both.
    if (CharLength(a, i) == 2) {
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      i += 2;
      continue;
    }
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
    ++i;
  }
  return true;
}

}  // namespace glyphdesk::gbk
