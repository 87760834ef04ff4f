// Letter case in host names (UTF-8) as Windows file systems fold it: the
// case pairs of the GBK rules (gbk::kCaseRuns and a to z), so that a name
// the tool writes in GBK and the host name it stands for fold alike.
#pragma once

#include <string>
#include <string_view>

#include "host/gbk_rules.h"

namespace glyphdesk::host {

/// The small form of the character `code` where it and its capital both
/// have GBK forms, else `code` itself.
inline char32_t SmallCode(char32_t code) {
  if (code < 0x80) return code >= 'A' && code <= 'Z' ? code - 'A' + 'a' : code;
  for (const gbk::CaseRun& run : gbk::kCaseRuns) {
    if (code >= run.capital_code && code < run.capital_code + run.count) {
      return run.small_code + (code - run.capital_code);
    }
  }
  return code;
}

/// `name` (UTF-8) with each character of a case pair in its small form.
/// Both forms of every pair take as many bytes, so the folded name is as
/// long as the name; bytes that are not UTF-8 stay as they are.
inline std::string FoldedName(std::string_view name) {
  std::string folded(name);
  for (size_t i = 0; i < folded.size();) {
    const auto lead = static_cast<unsigned char>(folded[i]);
    if (lead < 0x80) {
      if (lead >= 'A' && lead <= 'Z') folded[i] = static_cast<char>(lead - 'A' + 'a');
      ++i;
      continue;
    }
    const size_t length = lead >= 0xC0 && lead < 0xE0 ? 2 : lead >= 0xE0 && lead < 0xF0 ? 3 : 1;
    bool whole = length > 1 && i + length <= folded.size();
    char32_t code = length == 2 ? lead & 0x1F : lead & 0x0F;
    for (size_t k = 1; whole && k < length; ++k) {
      const auto next = static_cast<unsigned char>(folded[i + k]);
      whole = (next & 0xC0) == 0x80;
      code = code << 6 | (next & 0x3F);
    }
    if (whole) {
      const char32_t small = SmallCode(code);
      if (small != code) {
        char32_t rest = small;
        for (size_t k = length - 1; k > 0; --k) {
          folded[i + k] = static_cast<char>(0x80 | (rest & 0x3F));
          rest >>= 6;
        }
        folded[i] = static_cast<char>((length == 2 ? 0xC0 : 0xE0) | rest);
      }
    }
    i += whole ? length : 1;
  }
  return folded;
}

}  // namespace glyphdesk::host
