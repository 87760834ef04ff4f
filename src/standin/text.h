// Byte texts of the stand-in command interpreter: GBK (code page 936), read
// by the rules of host/gbk_rules.h.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/gbk_rules.h"

namespace glyphdesk::standin {

using gbk::CharLength;

/// `text` with its letter case folded as Windows folds it (gbk::FoldCase).
std::string FoldCase(std::string_view text);
/// FoldCase(a).compare(FoldCase(b)) as -1, 0 or 1, without making the two
/// copies: listings sort and look names up with it thousands of times.
int CompareFolded(std::string_view a, std::string_view b);

/// Equal apart from letter case as Windows folds it (GBK-aware).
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
