#include "platform/posix/terminal_colours.h"

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include "platform/posix/terminal_screen.h"

namespace glyphdesk::platform::posix {

std::string TerminfoString(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

std::string TerminfoWith(const std::string& capability, int a, int b) {
  if (capability.empty()) return {};
  const char* text = tiparm(capability.c_str(), a, b);
  return text ? text : "";
}

void TerminalColours::Start() {
  colours_ = has_colors();
  if (colours_) {
    start_color();
    sixteen_colours_ = COLORS >= 16;
  }
  sgr0_ = TerminfoString("sgr0");
  bold_ = TerminfoString("bold");
  setaf_ = TerminfoString("setaf");
  setab_ = TerminfoString("setab");
}

TerminalColours::Look TerminalColours::LookOf(uint8_t attribute) const {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x0F;
  Look look;
  if (!colours_) {
    look.bold = foreground & 8;
    return look;
  }
  look.foreground = AnsiColour(foreground);
  look.background = AnsiColour(background);
  if (sixteen_colours_) {
    look.foreground += (foreground & 8) ? 8 : 0;
    look.background += (background & 8) ? 8 : 0;
  } else {
    look.bold = foreground & 8;  // eight colours: intensity as bold
  }
  return look;
}

short TerminalColours::PairOf(const Look& look) {
  if (look.foreground < 0) return 0;
  const int key = look.foreground * 16 + look.background;
  auto found = pairs_.find(key);
  if (found == pairs_.end()) {
    const int next = static_cast<int>(pairs_.size()) + 1;
    short pair = 0;
    if (next < COLOR_PAIRS &&
        init_pair(static_cast<short>(next), static_cast<short>(look.foreground),
                  static_cast<short>(look.background)) == OK) {
      pair = static_cast<short>(next);
    }
    found = pairs_.emplace(key, pair).first;
  }
  return found->second;
}

std::string TerminalColours::Bytes(uint8_t attribute) const {
  const Look look = LookOf(attribute);
  std::string bytes = sgr0_;
  if (look.bold) bytes += bold_;
  if (look.foreground >= 0) {
    bytes += TerminfoWith(setaf_, look.foreground);
    bytes += TerminfoWith(setab_, look.background);
  }
  return bytes;
}

}  // namespace glyphdesk::platform::posix
