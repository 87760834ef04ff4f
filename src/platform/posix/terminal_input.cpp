#include "platform/posix/terminal_input.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/encoding.h"

namespace glyphdesk::platform::posix {

namespace {

namespace ks = key_state;

constexpr char kEsc = '\x1b';

// Windows virtual-key codes beyond the few that console_device.h names.
constexpr uint16_t kVkSpace = 0x20;
constexpr uint16_t kVkPrior = 0x21;
constexpr uint16_t kVkNext = 0x22;
constexpr uint16_t kVkEnd = 0x23;
constexpr uint16_t kVkHome = 0x24;
constexpr uint16_t kVkLeft = 0x25;
constexpr uint16_t kVkUp = 0x26;
constexpr uint16_t kVkRight = 0x27;
constexpr uint16_t kVkDown = 0x28;
constexpr uint16_t kVkInsert = 0x2D;
constexpr uint16_t kVkDelete = 0x2E;
constexpr uint16_t kVkClear = 0x0C;
constexpr uint16_t kVkNumpad0 = 0x60;
constexpr uint16_t kVkMultiply = 0x6A;
constexpr uint16_t kVkAdd = 0x6B;
constexpr uint16_t kVkSubtract = 0x6D;
constexpr uint16_t kVkDecimal = 0x6E;
constexpr uint16_t kVkDivide = 0x6F;
constexpr uint16_t kVkF1 = 0x70;
constexpr uint16_t kVkOem1 = 0xBA;  // ; :
constexpr uint16_t kVkOemPlus = 0xBB;
constexpr uint16_t kVkOemComma = 0xBC;
constexpr uint16_t kVkOemMinus = 0xBD;
constexpr uint16_t kVkOemPeriod = 0xBE;
constexpr uint16_t kVkOem2 = 0xBF;  // / ?
constexpr uint16_t kVkOem3 = 0xC0;  // ` ~
constexpr uint16_t kVkOem4 = 0xDB;  // [ {
constexpr uint16_t kVkOem5 = 0xDC;  // \ |
constexpr uint16_t kVkOem6 = 0xDD;  // ] }
constexpr uint16_t kVkOem7 = 0xDE;  // ' "

constexpr uint16_t kScanAlt = 56;

/// One key as the Windows console reports its press.
struct Key {
  uint8_t ch = 0;
  uint16_t vk = 0;
  uint16_t scan = 0;
  uint32_t state = 0;
};

Key WithState(Key key, uint32_t state) {
  key.state |= state;
  return key;
}

/// The keys of a US keyboard that type a printable character: the character
/// without and with Shift, the virtual key and the scan code.
struct TypingKey {
  char plain;
  char shifted;
  uint16_t vk;
  uint16_t scan;
};

constexpr TypingKey kTypingKeys[] = {
    {'1', '!', '1', 2},           {'2', '@', '2', 3},          {'3', '#', '3', 4},
    {'4', '$', '4', 5},           {'5', '%', '5', 6},          {'6', '^', '6', 7},
    {'7', '&', '7', 8},           {'8', '*', '8', 9},          {'9', '(', '9', 10},
    {'0', ')', '0', 11},          {'-', '_', kVkOemMinus, 12}, {'=', '+', kVkOemPlus, 13},
    {'q', 'Q', 'Q', 16},          {'w', 'W', 'W', 17},         {'e', 'E', 'E', 18},
    {'r', 'R', 'R', 19},          {'t', 'T', 'T', 20},         {'y', 'Y', 'Y', 21},
    {'u', 'U', 'U', 22},          {'i', 'I', 'I', 23},         {'o', 'O', 'O', 24},
    {'p', 'P', 'P', 25},          {'[', '{', kVkOem4, 26},     {']', '}', kVkOem6, 27},
    {'a', 'A', 'A', 30},          {'s', 'S', 'S', 31},         {'d', 'D', 'D', 32},
    {'f', 'F', 'F', 33},          {'g', 'G', 'G', 34},         {'h', 'H', 'H', 35},
    {'j', 'J', 'J', 36},          {'k', 'K', 'K', 37},         {'l', 'L', 'L', 38},
    {';', ':', kVkOem1, 39},      {'\'', '"', kVkOem7, 40},    {'`', '~', kVkOem3, 41},
    {'\\', '|', kVkOem5, 43},     {'z', 'Z', 'Z', 44},         {'x', 'X', 'X', 45},
    {'c', 'C', 'C', 46},          {'v', 'V', 'V', 47},         {'b', 'B', 'B', 48},
    {'n', 'N', 'N', 49},          {'m', 'M', 'M', 50},         {',', '<', kVkOemComma, 51},
    {'.', '>', kVkOemPeriod, 52}, {'/', '?', kVkOem2, 53},     {' ', ' ', kVkSpace, 57},
};

const TypingKey* TypingKeyOf(char c) {
  for (const TypingKey& key : kTypingKeys) {
    if (key.plain == c || key.shifted == c) return &key;
  }
  return nullptr;
}

/// The key that types the character `c` (letters, digits, punctuation).
Key TypingKeyFor(char c) {
  const TypingKey* key = TypingKeyOf(c);
  if (key == nullptr) return Key{static_cast<uint8_t>(c), 0, 0, 0};
  const bool shifted = key->shifted == c && key->plain != c;
  return Key{static_cast<uint8_t>(c), key->vk, key->scan, shifted ? ks::kShift : 0u};
}

/// The key a single byte below 0x80 stands for.
Key ByteKey(uint8_t byte) {
  switch (byte) {
    case 0x0D:
      return Key{13, vk::kReturn, 28, 0};
    case 0x09:
      return Key{9, vk::kTab, 15, 0};
    case 0x08:
    case 0x7F:
      return Key{8, vk::kBack, 14, 0};
    case 0x1B:
      return Key{27, vk::kEscape, 1, 0};
    case 0x00:  // Ctrl+Space (and Ctrl+@)
      return Key{' ', kVkSpace, 57, ks::kLeftCtrl};
    case 0x1C:
      return Key{0x1C, kVkOem5, 43, ks::kLeftCtrl};
    case 0x1D:
      return Key{0x1D, kVkOem6, 27, ks::kLeftCtrl};
    case 0x1E:
      return Key{0x1E, '6', 7, ks::kLeftCtrl | ks::kShift};
    case 0x1F:
      return Key{0x1F, kVkOemMinus, 12, ks::kLeftCtrl | ks::kShift};
    default:
      break;
  }
  if (byte < 0x20) {  // Ctrl+A to Ctrl+Z
    const char letter = static_cast<char>('a' + byte - 1);
    Key key = TypingKeyFor(letter);
    key.ch = byte;
    key.state = ks::kLeftCtrl;
    return key;
  }
  return TypingKeyFor(static_cast<char>(byte));
}

// The keys that escape sequences name.
constexpr Key FKey(int n) {
  return Key{0, static_cast<uint16_t>(kVkF1 + n - 1),
             static_cast<uint16_t>(n <= 10 ? 58 + n : 76 + n), 0};
}
constexpr Key kUp{0, kVkUp, 72, ks::kEnhanced};
constexpr Key kDown{0, kVkDown, 80, ks::kEnhanced};
constexpr Key kRight{0, kVkRight, 77, ks::kEnhanced};
constexpr Key kLeft{0, kVkLeft, 75, ks::kEnhanced};
constexpr Key kHome{0, kVkHome, 71, ks::kEnhanced};
constexpr Key kEnd{0, kVkEnd, 79, ks::kEnhanced};
constexpr Key kPageUp{0, kVkPrior, 73, ks::kEnhanced};
constexpr Key kPageDown{0, kVkNext, 81, ks::kEnhanced};
constexpr Key kInsert{0, kVkInsert, 82, ks::kEnhanced};
constexpr Key kDelete{0, kVkDelete, 83, ks::kEnhanced};
constexpr Key kKeypad5{0, kVkClear, 76, 0};  // keypad 5 with Num Lock off
constexpr Key kBackTab{9, vk::kTab, 15, ks::kShift};
constexpr Key kKeypadEnter{13, vk::kReturn, 28, ks::kEnhanced};
constexpr Key kKeypadDivide{'/', kVkDivide, 53, ks::kEnhanced};
constexpr Key kKeypadMultiply{'*', kVkMultiply, 55, 0};
constexpr Key kKeypadSubtract{'-', kVkSubtract, 74, 0};
constexpr Key kKeypadAdd{'+', kVkAdd, 78, 0};
constexpr Key kKeypadDecimal{'.', kVkDecimal, 83, 0};

Key KeypadDigit(int digit) {
  // The scan codes of the keypad's digits are those of the cursor keys they
  // share a key with.
  static constexpr uint16_t kScan[] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  return Key{static_cast<uint8_t>('0' + digit), static_cast<uint16_t>(kVkNumpad0 + digit),
             kScan[digit], 0};
}

/// The modifier state of xterm's modifier parameter (1 + Shift 1, Alt 2,
/// Ctrl 4, Meta 8). Meta counts as Alt.
uint32_t ModifierState(int parameter) {
  if (parameter < 2) return 0;
  const int bits = parameter - 1;
  uint32_t state = 0;
  if (bits & 1) state |= ks::kShift;
  if (bits & (2 | 8)) state |= ks::kLeftAlt;
  if (bits & 4) state |= ks::kLeftCtrl;
  return state;
}

/// The key of a sequence ending in a letter (CSI or SS3), if any.
std::optional<Key> LetterKey(char final, bool ss3) {
  switch (final) {
    case 'A':
      return kUp;
    case 'B':
      return kDown;
    case 'C':
      return kRight;
    case 'D':
      return kLeft;
    case 'H':
      return kHome;
    case 'F':
      return kEnd;
    case 'E':
      return kKeypad5;
    case 'P':
      return FKey(1);
    case 'Q':
      return FKey(2);
    case 'R':
      return FKey(3);
    case 'S':
      return FKey(4);
    default:
      break;
  }
  if (!ss3) {
    if (final == 'Z') return kBackTab;
    if (final == 'G') return kKeypad5;  // the Linux console
    return std::nullopt;
  }
  // The application keypad.
  if (final >= 'p' && final <= 'y') return KeypadDigit(final - 'p');
  switch (final) {
    case 'M':
      return kKeypadEnter;
    case 'o':
      return kKeypadDivide;
    case 'j':
      return kKeypadMultiply;
    case 'm':
      return kKeypadSubtract;
    case 'k':
      return kKeypadAdd;
    case 'n':
      return kKeypadDecimal;
    default:
      return std::nullopt;
  }
}

/// The key of "CSI number ~".
std::optional<Key> TildeKey(int number) {
  switch (number) {
    case 1:
    case 7:
      return kHome;
    case 2:
      return kInsert;
    case 3:
      return kDelete;
    case 4:
    case 8:
      return kEnd;
    case 5:
      return kPageUp;
    case 6:
      return kPageDown;
    case 11:
    case 12:
    case 13:
    case 14:
    case 15:
      return FKey(number - 10);
    case 17:
    case 18:
    case 19:
    case 20:
    case 21:
      return FKey(number - 11);
    case 23:
    case 24:
      return FKey(number - 12);
    // The Linux console's Shift+F1 to Shift+F8.
    case 25:
    case 26:
      return WithState(FKey(number - 24), ks::kShift);
    case 28:
    case 29:
      return WithState(FKey(number - 25), ks::kShift);
    case 31:
    case 32:
    case 33:
    case 34:
      return WithState(FKey(number - 26), ks::kShift);
    default:
      return std::nullopt;
  }
}

/// What the front of the held bytes is.
struct Token {
  enum Kind {
    kNeedMore,  // could still grow into something longer
    kSkip,      // `length` bytes that name no key
    kKey,       // `length` bytes of one key
    kText,      // `length` bytes of one character, typed as its GBK bytes
    kBroken,    // an escape sequence interrupted by a byte that cannot be in it
  };
  Kind kind = kSkip;
  size_t length = 1;
  Key key;
  std::string gbk;
  bool from_sequence = false;
};

Token KeyToken(Key key, size_t length, bool from_sequence = false) {
  Token token;
  token.kind = Token::kKey;
  token.length = length;
  token.key = key;
  token.from_sequence = from_sequence;
  return token;
}

Token KindToken(Token::Kind kind, size_t length) {
  Token token;
  token.kind = kind;
  token.length = length;
  return token;
}

/// Splits parameter bytes "1;5" into numbers; an empty parameter is 0.
std::vector<int> Parameters(std::string_view text) {
  std::vector<int> numbers(1, 0);
  for (char c : text) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    }
  }
  return numbers;
}

/// An escape sequence that starts with ESC [ (CSI) or ESC O (SS3).
Token ScanSequence(std::string_view s) {
  const bool ss3 = s[1] == 'O';
  size_t i = 2;
  if (!ss3 && i < s.size() && s[i] == '[') {  // the Linux console's F1 to F5: ESC [ [ A
    if (s.size() < 4) return KindToken(Token::kNeedMore, s.size());
    if (s[3] >= 'A' && s[3] <= 'E') return KeyToken(FKey(s[3] - 'A' + 1), 4, true);
    return KindToken(Token::kSkip, 4);
  }
  const size_t parameters_start = i;
  while (i < s.size() && s[i] >= 0x30 && s[i] <= 0x3F) ++i;
  const size_t parameters_end = i;
  while (!ss3 && i < s.size() && s[i] >= 0x20 && s[i] <= 0x2F) ++i;
  if (i == s.size()) return KindToken(Token::kNeedMore, s.size());
  const char final = s[i];
  if (final < 0x40 || final > 0x7E) return KindToken(Token::kBroken, i);
  const size_t length = i + 1;

  const std::string_view parameter_text =
      s.substr(parameters_start, parameters_end - parameters_start);
  if (parameters_end != i) return KindToken(Token::kSkip, length);  // intermediate bytes
  for (char c : parameter_text) {
    if (c != ';' && (c < '0' || c > '9')) return KindToken(Token::kSkip, length);  // private
  }
  const std::vector<int> parameters = Parameters(parameter_text);

  std::optional<Key> key;
  int modifier = 1;
  if (final == '~' && !ss3) {
    key = TildeKey(parameters[0]);
    if (parameters.size() > 1) modifier = parameters[1];
  } else {
    // A first parameter other than 1 is no key but a report, such as the
    // cursor position CSI 12;40R.
    if (!ss3 && parameters[0] > 1) return KindToken(Token::kSkip, length);
    key = LetterKey(final, ss3);
    // CSI 1;5A; some terminals send SS3 with the modifier alone: ESC O 5 P.
    if (parameters.size() > 1) {
      modifier = parameters[1];
    } else if (ss3) {
      modifier = parameters[0];
    }
  }
  if (!key) return KindToken(Token::kSkip, length);
  return KeyToken(WithState(*key, ModifierState(modifier)), length, true);
}

/// The length of the UTF-8 sequence that `lead` opens, 0 when it opens none.
size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

Token ScanCharacter(std::string_view s, bool final) {
  const size_t length = Utf8Length(static_cast<uint8_t>(s[0]));
  if (length == 0) return KindToken(Token::kSkip, 1);
  for (size_t i = 1; i < length && i < s.size(); ++i) {
    if ((static_cast<uint8_t>(s[i]) & 0xC0) != 0x80) return KindToken(Token::kSkip, i);
  }
  if (s.size() < length) return KindToken(final ? Token::kSkip : Token::kNeedMore, s.size());
  Token token = KindToken(Token::kText, length);
  token.gbk = Utf8ToGbk(s.substr(0, length));
  // Utf8ToGbk writes "?" for a character that has no GBK form.
  if (token.gbk.empty() || token.gbk == "?") return KindToken(Token::kSkip, length);
  return token;
}

Token ScanEscape(std::string_view s, bool final) {
  if (s.size() == 1) {
    return final ? KeyToken(ByteKey(0x1B), 1) : KindToken(Token::kNeedMore, 1);
  }
  const char second = s[1];
  if (second == '[' || second == 'O') {
    const Token sequence = ScanSequence(s);
    if (sequence.kind == Token::kBroken ||
        (sequence.kind == Token::kNeedMore && final && s.size() == 2)) {
      return KeyToken(WithState(ByteKey(static_cast<uint8_t>(second)), ks::kLeftAlt), 2);
    }
    if (sequence.kind == Token::kNeedMore && final) return KindToken(Token::kSkip, s.size());
    return sequence;
  }
  if (second == kEsc) {
    // ESC ESC [ A: Alt with the key of the sequence (rxvt and others send
    // Alt that way); otherwise Alt+Escape.
    Token inner = ScanEscape(s.substr(1), final);
    if (inner.kind == Token::kNeedMore) return KindToken(Token::kNeedMore, s.size());
    if (inner.kind == Token::kKey && inner.from_sequence) {
      inner.key.state |= ks::kLeftAlt;
      ++inner.length;
      return inner;
    }
    if (inner.kind == Token::kSkip && inner.length > 2) {
      ++inner.length;
      return inner;
    }
    return KeyToken(WithState(ByteKey(0x1B), ks::kLeftAlt), 2);
  }
  // The Linux console's Shift+Tab; Alt+Tab seldom gets past the desktop.
  if (second == '\t') return KeyToken(kBackTab, 2, true);
  if (static_cast<uint8_t>(second) < 0x80) {
    return KeyToken(WithState(ByteKey(static_cast<uint8_t>(second)), ks::kLeftAlt), 2);
  }
  // ESC before a non-ASCII character: Escape, then the character.
  return KeyToken(ByteKey(0x1B), 1);
}

Token Scan(std::string_view s, bool final) {
  const auto first = static_cast<uint8_t>(s[0]);
  if (first == 0x1B) return ScanEscape(s, final);
  if (first < 0x80) return KeyToken(ByteKey(first), 1);
  return ScanCharacter(s, final);
}

InputEvent Press(uint8_t ch, uint16_t virtual_key, uint16_t scan, uint32_t state) {
  InputEvent event;
  event.char_byte = ch;
  event.virtual_key = virtual_key;
  event.scan_code = scan;
  event.control_state = state;
  return event;
}

InputEvent Release(InputEvent press) {
  press.key_down = false;
  return press;
}

constexpr std::string_view kPasteStart = "\x1b[200~";
constexpr std::string_view kPasteEnd = "\x1b[201~";

/// How many bytes at the end of `bytes` may be the start of the paste's end.
size_t PartialPasteEnd(std::string_view bytes) {
  for (size_t length = std::min(bytes.size(), kPasteEnd.size() - 1); length > 0; --length) {
    if (kPasteEnd.starts_with(bytes.substr(bytes.size() - length))) return length;
  }
  return 0;
}

/// The words of a paste split as a shell splits them, where single quotes
/// are the only quoting; nothing when a quote is not closed, and also when
/// no word is quoted at all.
std::optional<std::vector<std::string>> QuotedWords(std::string_view text) {
  std::vector<std::string> words;
  bool any_quoted = false;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::string word;
    while (i < text.size() && text[i] != ' ') {
      if (text[i] == '\'') {
        const size_t close = text.find('\'', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        word.append(text.substr(i + 1, close - i - 1));
        any_quoted = true;
        i = close + 1;
      } else if (text.substr(i, 2) == "\\'") {
        word += '\'';
        i += 2;
      } else {
        word += text[i++];
      }
    }
    words.push_back(std::move(word));
  }
  if (!any_quoted) return std::nullopt;
  return words;
}

}  // namespace

std::string DroppedPaths(std::string_view paste) {
  if (paste.find_first_of("\r\n") != std::string_view::npos) return std::string(paste);
  const size_t first = paste.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const std::string_view text = paste.substr(first, paste.find_last_not_of(' ') - first + 1);
  const std::optional<std::vector<std::string>> words = QuotedWords(text);
  if (!words) return std::string(text);
  if (words->size() == 1) return words->front();
  std::string paths;
  for (const std::string& word : *words) {
    if (!paths.empty()) paths += ' ';
    paths += '"' + word + '"';
  }
  return paths;
}

void TerminalInputParser::Feed(std::string_view bytes) {
  held_.append(bytes);
  Drain(false);
}

void TerminalInputParser::Flush() {
  Drain(true);
}

InputEvent TerminalInputParser::NextEvent() {
  const InputEvent event = events_.front().event;
  events_.pop_front();
  return event;
}

void TerminalInputParser::Drain(bool final) {
  size_t used = 0;
  while (used < held_.size()) {
    const std::string_view rest = std::string_view(held_).substr(used);
    if (in_paste_) {
      const size_t end = rest.find(kPasteEnd);
      if (end == std::string_view::npos && !final) {
        // Keep what may be the start of the end, to be completed.
        const size_t taken = rest.size() - PartialPasteEnd(rest);
        paste_.append(rest.substr(0, taken));
        used += taken;
        break;
      }
      paste_.append(rest.substr(0, end));
      used += end == std::string_view::npos ? rest.size() : end + kPasteEnd.size();
      in_paste_ = false;
      QueueText(DroppedPaths(paste_));
      paste_.clear();
      continue;
    }
    if (rest.starts_with(kPasteStart)) {
      in_paste_ = true;
      used += kPasteStart.size();
      continue;
    }
    const Token token = Scan(rest, final);
    if (token.kind == Token::kNeedMore) break;
    used += token.length;
    const size_t first = events_.size();
    if (token.kind == Token::kKey) {
      const Key& key = token.key;
      const InputEvent press = Press(key.ch, key.vk, key.scan, key.state);
      events_.push_back({press, false});
      events_.push_back({Release(press), false});
      // A terminal tells Alt only with the key it was held for, so every Alt
      // chord ends with the release of Alt; that also ends an Alt-number.
      if (key.state & ks::kLeftAlt) {
        events_.push_back({Release(Press(0, vk::kMenu, kScanAlt, 0)), false});
      }
    } else if (token.kind == Token::kText) {
      for (char byte : token.gbk) {
        const InputEvent press = Press(static_cast<uint8_t>(byte), 0, 0, 0);
        events_.push_back({press, false});
        events_.push_back({Release(press), false});
      }
    }
    if (events_.size() > first) events_[first].starts_key = true;
  }
  held_.erase(0, used);
  // The input ended within a paste: what came of it is typed.
  if (final && in_paste_) {
    in_paste_ = false;
    QueueText(DroppedPaths(paste_));
    paste_.clear();
  }
}

void TerminalInputParser::QueueText(std::string_view text) {
  std::string typed(text);
  std::erase(typed, kEsc);
  // Fed through the ordinary scan on its own, so that no byte of the paste
  // can complete or start a sequence with bytes around it.
  TerminalInputParser text_parser;
  text_parser.held_ = std::move(typed);
  text_parser.Drain(true);
  events_.insert(events_.end(), text_parser.events_.begin(), text_parser.events_.end());
}

}  // namespace glyphdesk::platform::posix
