#include "standin/text.h"

#include <algorithm>

#include "host/gbk.h"
#include "host/gbk_rules.h"

namespace glyphdesk::standin {

std::string FoldCase(std::string_view text) {
  return gbk::FoldCase(text);
}

namespace {

/// The character at `text[i]` with its case folded, as its bytes.
std::string_view FoldedCharAt(std::string_view text, size_t i, char (&room)[2]) {
  if (CharLength(text, i) == 1) {
    const char c = text[i];
    room[0] = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    return {room, 1};
  }
  const auto code = static_cast<uint16_t>(static_cast<unsigned char>(text[i]) << 8 |
                                          static_cast<unsigned char>(text[i + 1]));
  const uint16_t small = gbk::SmallForm(code);
  room[0] = static_cast<char>(small >> 8);
  room[1] = static_cast<char>(small & 0xFF);
  return {room, 2};
}

}  // namespace

int CompareFolded(std::string_view a, std::string_view b) {
  // Folding keeps every character's length: up to a difference both texts
  // have their characters at the same places.
  for (size_t i = 0; i < a.size() && i < b.size();) {
    char room_a[2], room_b[2];
    const std::string_view x = FoldedCharAt(a, i, room_a);
    const std::string_view y = FoldedCharAt(b, i, room_b);
    if (x != y) return x < y ? -1 : 1;
    i += x.size();
  }
  if (a.size() == b.size()) return 0;
  return a.size() < b.size() ? -1 : 1;
}

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return gbk::SameIgnoringCase(a, b);
}

bool StartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (prefix.size() > text.size()) return false;
  // A prefix that would end inside a two-byte character does not match.
  size_t i = 0;
  while (i < prefix.size()) i += CharLength(text, i);
  return i == prefix.size() && FoldCase(text.substr(0, prefix.size())) == FoldCase(prefix);
}

int CompareNames(std::string_view a, std::string_view b) {
  const int folded = CompareFolded(a, b);
  if (folded != 0) return folded;
  return a.compare(b);
}

std::vector<std::string> SplitPath(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (size_t i = 0; i < path.size();) {
    const size_t length = CharLength(path, i);
    if (length == 1 && (path[i] == '\\' || path[i] == '/')) {
      if (!part.empty()) parts.push_back(part);
      part.clear();
    } else {
      part.append(path.substr(i, length));
    }
    i += length;
  }
  if (!part.empty()) parts.push_back(part);
  return parts;
}

size_t LastSeparator(std::string_view path) {
  size_t last = std::string_view::npos;
  for (size_t i = 0; i < path.size();) {
    const size_t length = CharLength(path, i);
    if (length == 1 && (path[i] == '\\' || path[i] == '/')) last = i;
    i += length;
  }
  return last;
}

bool EndsWithSeparator(std::string_view path) {
  return !path.empty() && LastSeparator(path) == path.size() - 1;
}

std::string WithSeparators(uint64_t value) {
  std::string digits = std::to_string(value);
  std::string grouped;
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) grouped += ',';
    grouped += digits[i];
  }
  return grouped;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

std::string Gbk(std::string_view utf8) {
  return host::Utf8ToGbk(utf8);
}

}  // namespace glyphdesk::standin
