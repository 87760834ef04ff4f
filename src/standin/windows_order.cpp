#include "standin/windows_order.h"

#include <cstdint>

#include "host/gbk_rules.h"

namespace glyphdesk::standin {

namespace {

/// The ASCII symbols in the order Windows weighs them, space first; hyphen
/// and apostrophe are not among them.
constexpr std::string_view kSymbols = " !\"#$%&()*,./:;?@[\\]^_`{|}~+<=>";

/// The pinyin letters of GBK (A8A1 to A8BA) and the plain letters they
/// weigh as: āáǎà ēéěè īíǐì ōóǒò ūúǔù ǖǘǚǜ ü ê.
constexpr std::string_view kPinyinLetters = "aaaaeeeeiiiioooouuuuuuuuue";

enum Group : uint8_t {
  kControl,
  kSymbol,
  kDigit,
  kLatin,
  kGreek,
  kCyrillic,
  kOtherSymbol,  // the two-byte symbols of GBK
  kKana,
  kChinese,
};

/// What one character weighs.
struct Weight {
  uint8_t group = kControl;
  uint16_t primary = 0;
  bool full_width = false;  // weighs after its ASCII form where all else is equal
  uint8_t special = 0;      // 1 apostrophe, 2 hyphen: no primary weight
};

Weight OfAscii(char c, bool full_width) {
  Weight weight;
  weight.full_width = full_width;
  if (c == '\'' || c == '-') {
    weight.special = c == '\'' ? 1 : 2;
  } else if (c >= '0' && c <= '9') {
    weight.group = kDigit;
    weight.primary = static_cast<uint16_t>(c - '0');
  } else if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) {
    weight.group = kLatin;
    weight.primary = static_cast<uint16_t>((c | 0x20) - 'a');
  } else if (const size_t at = kSymbols.find(c); at != std::string_view::npos) {
    weight.group = kSymbol;
    weight.primary = static_cast<uint16_t>(at);
  } else {
    weight.group = kControl;
    weight.primary = static_cast<uint8_t>(c);
  }
  return weight;
}

Weight OfCharacter(std::string_view text, size_t i) {
  const auto lead = static_cast<unsigned char>(text[i]);
  if (gbk::CharLength(text, i) == 1) return OfAscii(static_cast<char>(lead), false);
  const auto second = static_cast<unsigned char>(text[i + 1]);
  const auto code = static_cast<uint16_t>(lead << 8 | second);
  // Full-width forms of ASCII (A3A1 to A3FE), and the ideographic space.
  if (lead == 0xA3 && second >= 0xA1 && second <= 0xFE) {
    return OfAscii(static_cast<char>(second - 0x80), true);
  }
  if (code == 0xA1A1) return OfAscii(' ', true);
  Weight weight;
  const uint16_t small = gbk::SmallForm(code);
  if (code >= 0xA8A1 && code < 0xA8A1 + kPinyinLetters.size()) {
    weight.group = kLatin;
    weight.primary = static_cast<uint16_t>(kPinyinLetters[code - 0xA8A1] - 'a');
  } else if (lead == 0xA6 && second >= 0xA1 && second <= 0xD8) {
    weight.group = kGreek;
    weight.primary = small;
  } else if (lead == 0xA7 && second >= 0xA1 && second <= 0xF1) {
    weight.group = kCyrillic;
    // Ё and ё come between Е and Ж, as their codes do.
    weight.primary = small;
  } else if (lead == 0xA4 || lead == 0xA5) {
    weight.group = kKana;
    weight.primary = static_cast<uint16_t>(second);  // hiragana and katakana as one
  } else if (lead >= 0xA1 && lead <= 0xA9) {
    weight.group = kOtherSymbol;
    weight.primary = small;
  } else {
    weight.group = kChinese;
    weight.primary = code;
  }
  return weight;
}

/// Walks the characters of a name, weighing each as it comes.
class Cursor {
 public:
  explicit Cursor(std::string_view text) : text_(text) {}
  /// The next character with a primary weight, counting the hyphens and
  /// apostrophes passed on the way; false at the end.
  bool NextWeighed(Weight* weight) {
    while (at_ < text_.size()) {
      *weight = OfCharacter(text_, at_);
      at_ += gbk::CharLength(text_, at_);
      if (!weight->special) {
        ++weighed_;
        return true;
      }
    }
    return false;
  }
  /// The next hyphen or apostrophe and how many weighed characters stand
  /// before it; false at the end.
  bool NextSpecial(Weight* weight, size_t* before) {
    while (at_ < text_.size()) {
      *weight = OfCharacter(text_, at_);
      at_ += gbk::CharLength(text_, at_);
      if (weight->special) {
        *before = weighed_;
        return true;
      }
      ++weighed_;
    }
    return false;
  }

 private:
  std::string_view text_;
  size_t at_ = 0;
  size_t weighed_ = 0;
};

int Sign(int value) {
  return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

}  // namespace

int CompareAsWindows(std::string_view a, std::string_view b) {
  // First the primary weights, hyphens and apostrophes left out; the
  // first difference of width is kept for when they are all equal.
  int width = 0;
  {
    Cursor x(a), y(b);
    Weight p, q;
    while (true) {
      const bool more_x = x.NextWeighed(&p);
      const bool more_y = y.NextWeighed(&q);
      if (!more_x || !more_y) {
        if (more_x != more_y) return more_x ? 1 : -1;
        break;
      }
      if (p.group != q.group) return Sign(p.group - q.group);
      if (p.primary != q.primary) return Sign(p.primary - q.primary);
      if (width == 0 && p.full_width != q.full_width) width = p.full_width ? 1 : -1;
    }
  }
  if (width != 0) return width;
  // Last the hyphens and apostrophes, by where they stand among the
  // characters weighed: the name with fewer, or later ones, first.
  Cursor x(a), y(b);
  Weight p, q;
  size_t at_x = 0, at_y = 0;
  while (true) {
    const bool more_x = x.NextSpecial(&p, &at_x);
    const bool more_y = y.NextSpecial(&q, &at_y);
    if (!more_x || !more_y) return more_x == more_y ? 0 : (more_x ? 1 : -1);
    if (at_x != at_y) return at_x > at_y ? -1 : 1;
    if (p.special != q.special) return Sign(p.special - q.special);
  }
}

}  // namespace glyphdesk::standin
