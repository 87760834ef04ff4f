#include "moves/path_rules.h"

#include <algorithm>

#include "host/gbk_rules.h"
#include "moves/refusal_reasons.h"

namespace glyphdesk {

namespace {

bool IsControlByte(char byte) {
  return static_cast<unsigned char>(byte) < 32;
}

/// Whether every first byte of a two-byte character has a proper second.
/// The interpreter reads a byte of 129 or more with the next as one
/// character: a first byte without a proper second would take the byte
/// after it, such as a doubled percent sign or the closing quote. 0x80, the
/// euro sign, is a character of one byte; 0xFF is none.
bool CharactersWhole(std::string_view path) {
  for (size_t i = 0; i < path.size(); ++i) {
    const auto first = static_cast<unsigned char>(path[i]);
    if (first == 0xFF) return false;
    if (!gbk::IsLeadByte(first)) continue;
    const auto second = static_cast<unsigned char>(i + 1 < path.size() ? path[i + 1] : 0);
    if (second < 0x40 || second == 0x7F || second == 0xFF) return false;
    ++i;
  }
  return true;
}

/// The reason `rule` gives `path`, if it is broken.
std::optional<ShortText> Broken(PathRule rule, std::string_view path, std::string_view name,
                                const PathRules& rules) {
  switch (rule) {
    case PathRule::kNamesAFile:
      if (name.empty()) return Gbk(u8"路径没有指明文件。");
      break;
    case PathRule::kFitsLength:
      if (path.size() > rules.most_bytes) return rules.too_long;
      break;
    case PathRule::kNoControlByte:
      // A byte below 32 can be in no file name; a line feed would end the
      // command line and start another.
      if (std::any_of(path.begin(), path.end(), IsControlByte)) return Gbk(u8"路径含有控制字符。");
      break;
    case PathRule::kWholeCharacters:
      if (!CharactersWhole(path)) return Gbk(u8"路径含有无效字符。");
      break;
    case PathRule::kNoQuote:
      // A double quote would end the operand of the command line.
      if (path.find('"') != std::string_view::npos) return Gbk(u8"路径含有双引号。");
      break;
    case PathRule::kNoWildcard:
      // A wildcard would copy every file it matches, over fonts of their
      // names.
      if (path.find_first_of("*?") != std::string_view::npos) return Gbk(u8"路径含有通配符。");
      break;
    case PathRule::kNoBackslashOnPosix:
#if !defined(_WIN32)
      // The interpreter takes a backslash for a separator, and so another
      // file.
      if (!path.empty() && path.front() == '/' && path.find('\\') != std::string_view::npos) {
        return Gbk(u8"路径含有反斜杠。");
      }
#endif
      break;
    case PathRule::kNameFits:
      if (NameTooLong(name)) return NameTooLongReason();
      break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ShortText> PathRefusal(std::string_view path, std::string_view name,
                                     const PathRules& rules) {
  for (const PathRule rule : rules.order) {
    if (std::optional<ShortText> reason = Broken(rule, path, name, rules)) return reason;
  }
  return std::nullopt;
}

}  // namespace glyphdesk
