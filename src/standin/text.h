// Byte texts of the stand-in command interpreter: GBK (code page 936), where
// a byte from 0x81 to 0xFE opens a two-byte character whose second byte may
// look like an ASCII letter, a backslash or a caret and must never be taken
// for one.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk::standin {

/// True for the first byte of a two-byte GBK character.
inline bool IsLeadByte(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte >= 0x81 && byte <= 0xFE;
}

/// The number of bytes of the character that starts at `text[i]`: 2 for a
/// lead byte followed by another byte, otherwise 1.
inline size_t CharLength(std::string_view text, size_t i) {
  return IsLeadByte(text[i]) && i + 1 < text.size() ? 2 : 1;
}

/// `text` with the ASCII letters A to Z made small; second bytes of two-byte
/// characters are left alone.
std::string FoldCase(std::string_view text);
/// FoldCase(a).compare(FoldCase(b)) as -1, 0 or 1, without making the two
/// copies: listings sort and look names up with it thousands of times.
int CompareFolded(std::string_view a, std::string_view b);

/// Equal apart from ASCII letter case (GBK-aware).
bool EqualIgnoringCase(std::string_view a, std::string_view b);

/// `text` starts with `prefix`, ASCII letter case ignored (GBK-aware).
bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix);

/// Orders names as a listing does: ASCII letter case ignored, then the plain
/// bytes as unsigned values. Negative, zero or positive like strcmp.
int CompareNames(std::string_view a, std::string_view b);

/// The parts of a Windows path between "\" and "/" (empty parts dropped).
std::vector<std::string> SplitPath(std::string_view path);

/// The byte index of the last "\" or "/" that is not the second byte of a
/// two-byte character, or npos.
size_t LastSeparator(std::string_view path);

/// The path ends in "\" or "/": it can only name a folder.
bool EndsWithSeparator(std::string_view path);

/// A whole number with "," between groups of three digits: 12,345.
std::string WithSeparators(uint64_t value);

/// `text` without leading and trailing spaces and tabs.
std::string_view Trim(std::string_view text);

/// UTF-8 source text in the interpreter's GBK.
std::string Gbk(std::string_view utf8);

}  // namespace glyphdesk::standin
