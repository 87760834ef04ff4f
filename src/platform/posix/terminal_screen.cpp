#include "platform/posix/terminal_screen.h"

#include <fcntl.h>

#include <cstdlib>
#include <string>
#include <unordered_map>

#include "host/gbk_rules.h"
#include "platform/encoding.h"
#include "platform/posix/write_all.h"

namespace glyphdesk::platform::posix {

namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

/// The glyphs of the PC character set for the control bytes 0 to 31.
constexpr const char* kControlGlyphs[32] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",
    "►", "◄", "↕", "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼",
};

bool IsLead(uint8_t byte) {
  return gbk::IsLeadByte(byte);
}

bool IsTrail(uint8_t byte) {
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

/// The UTF-8 form of GBK bytes that make one character, or empty. A screen
/// is drawn from a few hundred characters again and again: each is converted
/// once.
const std::string& OneCharacter(std::string_view gbk) {
  static std::unordered_map<std::string, std::string> converted;
  auto found = converted.find(std::string(gbk));
  if (found == converted.end()) {
    std::string utf8 = GbkToUtf8(gbk);
    if (utf8.empty() || utf8.find(kReplacement) != std::string::npos) utf8.clear();
    found = converted.emplace(std::string(gbk), std::move(utf8)).first;
  }
  return found->second;
}

}  // namespace

std::vector<Glyph> RowGlyphs(const TerminalCell* row, int width) {
  std::vector<Glyph> glyphs;
  glyphs.reserve(static_cast<size_t>(width));
  for (int x = 0; x < width;) {
    const auto byte = static_cast<uint8_t>(row[x].ch);
    Glyph glyph{x, 1, "?", row[x].attribute};
    if (byte < 0x20) {
      glyph.utf8 = kControlGlyphs[byte];
    } else if (byte == 0x7F) {
      glyph.utf8 = "⌂";
    } else if (byte < 0x80) {
      glyph.utf8 = std::string(1, static_cast<char>(byte));
    } else if (IsLead(byte) && x + 1 < width && IsTrail(static_cast<uint8_t>(row[x + 1].ch))) {
      // A pair that is well formed but names no character is one broken
      // character: both of its cells show "?".
      const char pair[2] = {row[x].ch, row[x + 1].ch};
      if (const std::string& utf8 = OneCharacter(std::string_view(pair, 2)); !utf8.empty()) {
        glyph.width = 2;
        glyph.utf8 = utf8;
      } else {
        glyphs.push_back(glyph);
        glyph = Glyph{x + 1, 1, "?", row[x + 1].attribute};
        ++x;
      }
    } else if (!IsLead(byte)) {
      // 0x80, the euro sign of code page 936; 0xFF names nothing.
      if (const std::string& utf8 = OneCharacter(std::string_view(&row[x].ch, 1)); !utf8.empty()) {
        glyph.utf8 = utf8;
      }
    }
    x += glyph.width;
    glyphs.push_back(std::move(glyph));
  }
  return glyphs;
}

std::string RowText(const TerminalCell* row, int width) {
  std::string text;
  for (const Glyph& glyph : RowGlyphs(row, width)) text += glyph.utf8;
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string ScreenLogEntry(const std::vector<TerminalCell>& cells, int width, CellPos cursor) {
  std::string entry;
  for (size_t start = 0; start + width <= cells.size(); start += width) {
    entry += RowText(&cells[start], width);
    entry += '\n';
  }
  entry += "cursor: " + std::to_string(cursor.x + 1) + "," + std::to_string(cursor.y + 1) + "\n";
  entry += "----\n";
  return entry;
}

void ScreenLog::Open() {
  if (const char* log = std::getenv("GLYPHDESK_SCREEN_LOG"); log && *log) {
    fd_ = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
}

void ScreenLog::Append(const std::vector<TerminalCell>& cells, int width, CellPos cursor) {
  if (fd_ >= 0) WriteAll(fd_, ScreenLogEntry(cells, width, cursor));
}

int AnsiColour(int windows_colour) {
  const int blue = windows_colour & 1;
  const int green = (windows_colour >> 1) & 1;
  const int red = (windows_colour >> 2) & 1;
  return red | (green << 1) | (blue << 2);
}

}  // namespace glyphdesk::platform::posix
