#include "console/screen_text.h"

#include <string>

#include "host/gbk_rules.h"

namespace glyphdesk {

ShortText FittedToWidth(std::string_view text, size_t width) {
  std::string bytes(text);
  for (char& byte : bytes) {
    if (static_cast<unsigned char>(byte) < 32) byte = '?';
  }
  if (bytes.size() <= width) return ShortText(bytes);
  constexpr size_t kMark = 3;  // "..."
  size_t kept = 0;
  while (kept < bytes.size()) {
    const size_t character = gbk::CharLength(bytes, kept);
    if (kept + character + kMark > width) break;
    kept += character;
  }
  return ShortText(bytes.substr(0, kept)) + "...";
}

ShortText FittedAround(const ShortText& before, std::string_view part, const ShortText& after,
                       size_t width) {
  const size_t fixed = before.Length() + after.Length();
  // Room for at least the cut mark, or else the whole line is cut.
  if (fixed + 3 > width) {
    return FittedToWidth(before.Str() + std::string(part) + after.Str(), width);
  }
  return FittedToWidth(before, before.Length()) + FittedToWidth(part, width - fixed) +
         FittedToWidth(after, after.Length());
}

}  // namespace glyphdesk
