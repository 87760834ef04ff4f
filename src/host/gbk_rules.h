// The rules of GBK text (code page 936) that every layer shares, on both
// sides: a byte from 0x81 to 0xFE opens a two-byte character whose second
// byte may look like an ASCII letter, a backslash or a caret and is never
// one. 0x80 (the euro sign in code page 936) and every byte below it stand
// alone. Letter case is as Windows file systems fold it (see FoldCase).
#pragma once

#include <cstddef>
#include <cstdint>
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

/// A run of characters that have a capital and a small form, both in GBK:
/// `count` capitals from `capital` on, the small ones from `small` on, in
/// GBK codes (lead byte * 256 + second byte) and in Unicode. Windows file
/// systems take a name's characters as their capitals (simple uppercase, the
/// upcase table of NTFS), so each pair is one character in a name. A small
/// letter whose capital has no GBK form (the pinyin letters such as "ā")
/// pairs with nothing a GBK name can hold.
struct CaseRun {
  uint16_t capital;
  uint16_t small;
  char32_t capital_code;
  char32_t small_code;
  uint8_t count;
};
inline constexpr CaseRun kCaseRuns[] = {
    {0xA2F1, 0xA2A1, 0x2160, 0x2170, 10},  // Roman numerals: Ⅰ to Ⅹ, ⅰ to ⅹ
    {0xA3C1, 0xA3E1, 0xFF21, 0xFF41, 26},  // full-width Latin letters
    {0xA6A1, 0xA6C1, 0x0391, 0x03B1, 17},  // Greek: Α to Ρ
    {0xA6B2, 0xA6D2, 0x03A3, 0x03C3, 7},   // Greek: Σ to Ω (no final sigma)
    {0xA7A1, 0xA7D1, 0x0410, 0x0430, 6},   // Cyrillic: А to Е
    {0xA7A7, 0xA7D7, 0x0401, 0x0451, 1},   // Cyrillic: Ё
    {0xA7A8, 0xA7D8, 0x0416, 0x0436, 26},  // Cyrillic: Ж to Я
};

/// The GBK code of the small form of the two-byte character `code`, or
/// `code` itself when it has no other case in GBK.
inline uint16_t SmallForm(uint16_t code) {
  for (const CaseRun& run : kCaseRuns) {
    if (code >= run.capital && code < run.capital + run.count) {
      return static_cast<uint16_t>(run.small + (code - run.capital));
    }
  }
  return code;
}

/// `text` with each character that has two cases in GBK in its small form:
/// a to z in one-byte characters, and the two-byte runs of kCaseRuns. Two
/// names are one name on Windows exactly when their folded forms are equal.
inline std::string FoldCase(std::string_view text) {
  std::string folded(text);
  for (size_t i = 0; i < folded.size();) {
    if (CharLength(folded, i) == 2) {
      const auto code = static_cast<uint16_t>(static_cast<unsigned char>(folded[i]) << 8 |
                                              static_cast<unsigned char>(folded[i + 1]));
      const uint16_t small = SmallForm(code);
      folded[i] = static_cast<char>(small >> 8);
      folded[i + 1] = static_cast<char>(small & 0xFF);
      i += 2;
      continue;
    }
    if (folded[i] >= 'A' && folded[i] <= 'Z') folded[i] = static_cast<char>(folded[i] - 'A' + 'a');
    ++i;
  }
  return folded;
}

/// The same name on Windows: equal apart from letter case as FoldCase folds
/// it. "ＡＢ" and "ａｂ" are one name, "乤" (81 61) and "丄" (81 41) two.
inline bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldCase(a) == FoldCase(b);
}

}  // namespace glyphdesk::gbk
