// How the console's 16 colours show on the terminal: as curses colour pairs
// for the cells curses draws, and as the terminal's own bytes for the glyphs
// drawn over them. Also the terminfo strings the drawing needs; curses must
// have been started.
#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace glyphdesk::platform::posix {

/// A terminfo string capability, empty when the terminal has none.
std::string TerminfoString(const char* name);
/// `capability` with its parameters filled in; empty when it is.
std::string TerminfoWith(const std::string& capability, int a, int b = 0);

class TerminalColours {
 public:
  /// How a console attribute is shown: colours in the ANSI order (-1 when
  /// the terminal has none) and bold for intensity where there are only
  /// eight colours.
  struct Look {
    int foreground = -1;
    int background = -1;
    bool bold = false;
  };

  /// Looks at the terminal's colours and its strings for attributes, once
  /// curses runs.
  void Start();

  Look LookOf(uint8_t attribute) const;
  /// The curses colour pair of a look, made when first used; 0, the
  /// terminal's default colours, past its number of pairs.
  short PairOf(const Look& look);
  /// The terminal's own bytes that switch to an attribute.
  std::string Bytes(uint8_t attribute) const;
  /// The bytes that switch to plain attributes.
  const std::string& plain() const { return sgr0_; }

 private:
  bool colours_ = false;
  bool sixteen_colours_ = false;
  std::string sgr0_, bold_, setaf_, setab_;
  std::map<int, short> pairs_;
};

}  // namespace glyphdesk::platform::posix
