#include "platform/posix/terminal_input.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/encoding.h"

namespace glyphdesk::platform::posix {

namespace {

namespace ks = key_state;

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

using Key = TerminalKey;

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

/// The length of the UTF-8 sequence that `lead` opens, 0 when it opens none.
size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

bool IsContinuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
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

InputEvent TextEvent(InputText text, uint8_t byte = 0) {
  InputEvent event;
  event.char_byte = byte;
  event.text = text;
  return event;
}

constexpr std::string_view kPasteEnd = "\x1b[201~";
constexpr int kPasteStartParameter = 200;

/// The bytes after ESC that open a control string (OSC, DCS, APC, PM, SOS),
/// which runs to BEL or ST (ESC \\) and names no key.
bool OpensControlString(char byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

}  // namespace

void TerminalInputParser::Feed(std::string_view bytes) {
  for (const char byte : bytes) {
    // A byte that ends what was held without being part of it is taken again
    // in the state it left: at most once more, since that state is the
    // ground or a fresh ESC.
    while (!Step(byte)) {
    }
  }
}

void TerminalInputParser::Flush() {
  switch (state_) {
    case State::kGround:
      break;
    case State::kEscape:
      QueueKey(ByteKey(0x1B));
      break;
    case State::kEscapeEscape:
      QueueKey(WithState(ByteKey(0x1B), ks::kLeftAlt));
      break;
    case State::kCsi:
    case State::kSs3:
      // ESC [ or ESC O and nothing more: Alt with that key. A longer
      // sequence cut short names nothing.
      if (sequence_.empty() && !sequence_cut_) BreakSequence();
      break;
    case State::kCsiBracket:
      break;
    case State::kControlString:
      if (string_length_ == 0) QueueKey(WithState(ByteKey(introducer_), ks::kLeftAlt));
      break;
    case State::kControlStringEscape:
      break;
    case State::kUtf8:
      QueueText(InputText::kNoGbkForm, 0, true);
      break;
    case State::kPaste:
      // No end came: what did is the pasted text, and the keys after it are
      // keys again.
      AppendPaste(kPasteEnd.substr(0, paste_end_matched_));
      EndPaste();
      break;
  }
  state_ = State::kGround;
}

InputEvent TerminalInputParser::NextEvent() {
  const InputEvent event = events_.front().event;
  events_.pop_front();
  return event;
}

bool TerminalInputParser::Step(char byte) {
  const auto b = static_cast<uint8_t>(byte);
  switch (state_) {
    case State::kGround:
      if (b == 0x1B) {
        state_ = State::kEscape;
      } else if (b < 0x80) {
        QueueKey(ByteKey(b));
      } else if (const size_t length = Utf8Length(b); length == 0) {
        QueueText(InputText::kNoGbkForm, 0, true);
      } else {
        utf8_.assign(1, byte);
        utf8_length_ = length;
        state_ = State::kUtf8;
      }
      return true;

    case State::kUtf8:
      if (!IsContinuation(b)) {
        // Cut short: no character; the byte starts what comes next.
        QueueText(InputText::kNoGbkForm, 0, true);
        state_ = State::kGround;
        return false;
      }
      utf8_ += byte;
      if (utf8_.size() == utf8_length_) {
        QueueCharacter(utf8_);
        state_ = State::kGround;
      }
      return true;

    case State::kEscape:
      state_ = State::kGround;
      if (byte == '[' || byte == 'O') {
        StartSequence(byte == '[' ? State::kCsi : State::kSs3, false);
      } else if (b == 0x1B) {
        state_ = State::kEscapeEscape;
      } else if (OpensControlString(byte)) {
        introducer_ = b;
        string_length_ = 0;
        state_ = State::kControlString;
      } else if (byte == '\t') {
        // The Linux console's Shift+Tab; Alt+Tab seldom gets past the desktop.
        QueueKey(kBackTab);
      } else if (b < 0x80) {
        QueueKey(WithState(ByteKey(b), ks::kLeftAlt));
      } else {
        // ESC before a non-ASCII character: Escape, then the character.
        QueueKey(ByteKey(0x1B));
        return false;
      }
      return true;

    case State::kEscapeEscape:
      // ESC ESC [ A: Alt with the key of the sequence (rxvt and others send
      // Alt that way); otherwise Alt+Escape.
      if (byte == '[' || byte == 'O') {
        StartSequence(byte == '[' ? State::kCsi : State::kSs3, true);
        return true;
      }
      QueueKey(WithState(ByteKey(0x1B), ks::kLeftAlt));
      if (b == 0x1B) {
        state_ = State::kEscape;
        return true;
      }
      state_ = State::kGround;
      return false;

    case State::kCsi:
    case State::kSs3: {
      const bool csi = state_ == State::kCsi;
      if (csi && byte == '[' && sequence_.empty() && !sequence_cut_ && !alt_) {
        state_ = State::kCsiBracket;  // the Linux console's F1 to F5: ESC [ [ A
        return true;
      }
      const bool parameter = b >= 0x30 && b <= 0x3F && !intermediates_;
      const bool intermediate = csi && b >= 0x20 && b <= 0x2F;
      if (parameter || intermediate) {
        intermediates_ = intermediates_ || intermediate;
        if (sequence_.size() < kSequenceKept) {
          sequence_ += byte;
        } else {
          sequence_cut_ = true;  // counted, never kept: the sequence is no key
        }
        return true;
      }
      if (b >= 0x40 && b <= 0x7E) {
        state_ = State::kGround;
        FinishSequence(byte, csi);
        return true;
      }
      // A byte that cannot be in the sequence: the keys typed so far, and
      // the byte on its own. A sequence too long to be typed was none.
      if (!sequence_cut_) BreakSequence();
      state_ = State::kGround;
      return false;
    }

    case State::kCsiBracket:
      if (byte >= 'A' && byte <= 'E') QueueKey(FKey(byte - 'A' + 1));
      state_ = State::kGround;
      return true;

    case State::kControlString:
      if (b == 0x07) {
        state_ = State::kGround;
      } else if (b == 0x1B) {
        state_ = State::kControlStringEscape;
      } else if (++string_length_ > kControlStringLongest) {
        // No terminal reply is this long: the keys after it are keys again.
        state_ = State::kGround;
      }
      return true;

    case State::kControlStringEscape:
      if (byte == '\\') {  // ST
        state_ = State::kGround;
        return true;
      }
      // ESC that is no ST ends the string and starts a sequence of its own.
      state_ = State::kEscape;
      return false;

    case State::kPaste:
      if (b == static_cast<uint8_t>(kPasteEnd[paste_end_matched_])) {
        if (++paste_end_matched_ == kPasteEnd.size()) {
          EndPaste();
          state_ = State::kGround;
        }
        return true;
      }
      // Only the end's first byte, ESC, can start it again.
      AppendPaste(kPasteEnd.substr(0, paste_end_matched_));
      paste_end_matched_ = 0;
      if (b == 0x1B) {
        paste_end_matched_ = 1;
      } else {
        AppendPaste(std::string_view(&byte, 1));
      }
      if (paste_length_ >= kPasteLongest) {
        // Past any sensible paste: what came is the pasted text, and what
        // follows is keys again.
        AppendPaste(kPasteEnd.substr(0, paste_end_matched_));
        EndPaste();
        state_ = State::kGround;
      }
      return true;
  }
  return true;
}

void TerminalInputParser::StartSequence(State state, bool alt) {
  state_ = state;
  alt_ = alt;
  sequence_.clear();
  sequence_cut_ = false;
  intermediates_ = false;
}

void TerminalInputParser::BreakSequence() {
  // ESC [ 1 then a byte that cannot follow: Alt+[, then "1" typed. With the
  // ESC ESC prefix: Alt+Escape, then "[" and the rest typed.
  const char opener = state_ == State::kCsi ? '[' : 'O';
  if (alt_) {
    QueueKey(WithState(ByteKey(0x1B), ks::kLeftAlt));
    QueueKey(ByteKey(static_cast<uint8_t>(opener)));
  } else {
    QueueKey(WithState(ByteKey(static_cast<uint8_t>(opener)), ks::kLeftAlt));
  }
  // The kept bytes are parameters and intermediates: printable ASCII, each
  // a key of its own.
  for (const char c : sequence_) QueueKey(ByteKey(static_cast<uint8_t>(c)));
}

void TerminalInputParser::FinishSequence(char final, bool csi) {
  if (sequence_cut_ || intermediates_) return;
  for (const char c : sequence_) {
    if (c != ';' && (c < '0' || c > '9')) return;  // private parameters: a report
  }
  const std::vector<int> parameters = Parameters(sequence_);
  std::optional<Key> key;
  int modifier = 1;
  if (final == '~' && csi) {
    if (parameters.size() == 1 && parameters[0] == kPasteStartParameter && !alt_) {
      state_ = State::kPaste;
      paste_.clear();
      paste_length_ = 0;
      paste_end_matched_ = 0;
      return;
    }
    key = TildeKey(parameters[0]);
    if (parameters.size() > 1) modifier = parameters[1];
  } else {
    // A first parameter other than 1 is no key but a report, such as the
    // cursor position CSI 12;40R.
    if (csi && parameters[0] > 1) return;
    key = LetterKey(final, !csi);
    // CSI 1;5A; some terminals send SS3 with the modifier alone: ESC O 5 P.
    if (parameters.size() > 1) {
      modifier = parameters[1];
    } else if (!csi) {
      modifier = parameters[0];
    }
  }
  if (!key) return;
  QueueKey(WithState(*key, ModifierState(modifier) | (alt_ ? ks::kLeftAlt : 0u)));
}

void TerminalInputParser::QueueKey(const TerminalKey& key) {
  const InputEvent press = Press(key.ch, key.vk, key.scan, key.state);
  events_.push_back({press, true});
  events_.push_back({Release(press), false});
  // A terminal tells Alt only with the key it was held for, so every Alt
  // chord ends with the release of Alt; that also ends an Alt-number.
  if (key.state & ks::kLeftAlt) {
    events_.push_back({Release(Press(0, vk::kMenu, kScanAlt, 0)), false});
  }
}

void TerminalInputParser::QueueText(InputText text, uint8_t byte, bool starts_key) {
  events_.push_back({TextEvent(text, byte), starts_key});
}

void TerminalInputParser::QueueCharacter(std::string_view utf8) {
  const std::optional<std::string> gbk = Utf8ToGbkExactly(utf8);
  if (!gbk || gbk->empty()) {
    QueueText(InputText::kNoGbkForm, 0, true);
    return;
  }
  bool first = true;
  for (const char byte : *gbk) {
    const InputEvent press = Press(static_cast<uint8_t>(byte), 0, 0, 0);
    events_.push_back({press, first});
    events_.push_back({Release(press), false});
    first = false;
  }
}

void TerminalInputParser::AppendPaste(std::string_view bytes) {
  paste_length_ += bytes.size();
  const size_t room = kPasteKept - std::min(paste_.size(), kPasteKept);
  paste_.append(bytes.substr(0, room));
}

void TerminalInputParser::EndPaste() {
  const bool cut = paste_length_ > paste_.size();
  bool first = true;
  const auto queue = [&](InputText text, uint8_t byte) {
    QueueText(text, byte, first);
    first = false;
  };
  // Most pastes convert whole; one that does not is taken a character at a
  // time, so that each character with no GBK form is marked where it stood.
  if (const std::optional<std::string> gbk = Utf8ToGbkExactly(paste_)) {
    for (const char byte : *gbk) queue(InputText::kPastedByte, static_cast<uint8_t>(byte));
  } else {
    const std::string_view text = paste_;
    for (size_t i = 0; i < text.size();) {
      const auto lead = static_cast<uint8_t>(text[i]);
      if (lead < 0x80) {
        queue(InputText::kPastedByte, lead);
        ++i;
        continue;
      }
      const size_t length = Utf8Length(lead);
      size_t valid = 1;
      while (length > 0 && valid < length && i + valid < text.size() &&
             IsContinuation(static_cast<uint8_t>(text[i + valid]))) {
        ++valid;
      }
      const std::optional<std::string> gbk =
          length > 0 && valid == length ? Utf8ToGbkExactly(text.substr(i, length)) : std::nullopt;
      if (gbk && !gbk->empty()) {
        for (const char byte : *gbk) queue(InputText::kPastedByte, static_cast<uint8_t>(byte));
      } else {
        queue(InputText::kNoGbkForm, 0);
      }
      i += valid;
    }
  }
  queue(cut ? InputText::kPasteEndCut : InputText::kPasteEnd, 0);
  paste_.clear();
  paste_length_ = 0;
  paste_end_matched_ = 0;
}

}  // namespace glyphdesk::platform::posix
