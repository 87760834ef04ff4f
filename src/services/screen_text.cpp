#include "services/screen_text.h"

#include <string>

namespace glyphdesk {

ShortText FittedToWidth(const ShortText& text, size_t width) {
  std::string bytes = text.Str();
  for (char& byte : bytes) {
    if (static_cast<unsigned char>(byte) < 32) byte = '?';
  }
  if (bytes.size() <= width) return ShortText(bytes);
  constexpr size_t kMark = 3;  // "..."
  size_t kept = 0;
  while (kept < bytes.size()) {
    const size_t character = static_cast<unsigned char>(bytes[kept]) >= 0x80 ? 2 : 1;
    if (kept + character + kMark > width) break;
    kept += character;
  }
  return ShortText(bytes.substr(0, kept)) + "...";
}

}  // namespace glyphdesk
