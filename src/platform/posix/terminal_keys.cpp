#include "platform/posix/terminal_keys.h"

#include <optional>

namespace glyphdesk::platform::posix {

namespace {

namespace ks = key_state;
using Key = TerminalKey;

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

/// A byte with a key of its own; the other bytes below 0x20 are Ctrl with a
/// letter, and the rest are typed.
struct ByteKeyEntry {
  uint8_t byte;
  Key key;
};

constexpr ByteKeyEntry kOwnKeyBytes[] = {
    {0x0D, {13, vk::kReturn, 28, 0}},
    {0x09, {9, vk::kTab, 15, 0}},
    {0x08, {8, vk::kBack, 14, 0}},
    {0x7F, {8, vk::kBack, 14, 0}},
    {0x1B, {27, vk::kEscape, 1, 0}},
    {0x00, {' ', kVkSpace, 57, ks::kLeftCtrl}},  // Ctrl+Space (and Ctrl+@)
    {0x1C, {0x1C, kVkOem5, 43, ks::kLeftCtrl}},
    {0x1D, {0x1D, kVkOem6, 27, ks::kLeftCtrl}},
    {0x1E, {0x1E, '6', 7, ks::kLeftCtrl | ks::kShift}},
    {0x1F, {0x1F, kVkOemMinus, 12, ks::kLeftCtrl | ks::kShift}},
};

// The keys that escape sequences name.
constexpr Key FKey(int n) {
  return Key{0, static_cast<uint16_t>(kVkF1 + n - 1),
             static_cast<uint16_t>(n <= 10 ? 58 + n : 76 + n), 0};
}
constexpr Key ShiftF(int n) {
  return WithState(FKey(n), ks::kShift);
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

constexpr Key KeypadDigit(int digit) {
  // The scan codes of the keypad's digits are those of the cursor keys they
  // share a key with.
  constexpr uint16_t kScan[] = {82, 79, 80, 81, 75, 76, 77, 71, 72, 73};
  return Key{static_cast<uint8_t>('0' + digit), static_cast<uint16_t>(kVkNumpad0 + digit),
             kScan[digit], 0};
}

/// The key a sequence's final byte (or its number) names.
struct FinalKey {
  int final;
  Key key;
};

/// CSI and SS3 alike: the cursor block and F1 to F4.
constexpr FinalKey kCursorKeys[] = {
    {'A', kUp},      {'B', kDown},   {'C', kRight},  {'D', kLeft},   {'H', kHome},   {'F', kEnd},
    {'E', kKeypad5}, {'P', FKey(1)}, {'Q', FKey(2)}, {'R', FKey(3)}, {'S', FKey(4)},
};

constexpr FinalKey kCsiOnlyKeys[] = {
    {'Z', kBackTabKey},
    // The Linux console's keypad 5.
    {'G', kKeypad5},
};

/// The application keypad, on SS3.
constexpr FinalKey kKeypadKeys[] = {
    {'M', {13, vk::kReturn, 28, ks::kEnhanced}},
    {'o', {'/', kVkDivide, 53, ks::kEnhanced}},
    {'j', {'*', kVkMultiply, 55, 0}},
    {'m', {'-', kVkSubtract, 74, 0}},
    {'k', {'+', kVkAdd, 78, 0}},
    {'n', {'.', kVkDecimal, 83, 0}},
    {'p', KeypadDigit(0)},
    {'q', KeypadDigit(1)},
    {'r', KeypadDigit(2)},
    {'s', KeypadDigit(3)},
    {'t', KeypadDigit(4)},
    {'u', KeypadDigit(5)},
    {'v', KeypadDigit(6)},
    {'w', KeypadDigit(7)},
    {'x', KeypadDigit(8)},
    {'y', KeypadDigit(9)},
};

/// "CSI number ~".
constexpr FinalKey kTildeKeys[] = {
    {1, kHome},
    {7, kHome},
    {2, kInsert},
    {3, kDelete},
    {4, kEnd},
    {8, kEnd},
    {5, kPageUp},
    {6, kPageDown},
    {11, FKey(1)},
    {12, FKey(2)},
    {13, FKey(3)},
    {14, FKey(4)},
    {15, FKey(5)},
    {17, FKey(6)},
    {18, FKey(7)},
    {19, FKey(8)},
    {20, FKey(9)},
    {21, FKey(10)},
    {23, FKey(11)},
    {24, FKey(12)},
    // The Linux console's Shift+F1 to Shift+F8.
    {25, ShiftF(1)},
    {26, ShiftF(2)},
    {28, ShiftF(3)},
    {29, ShiftF(4)},
    {31, ShiftF(5)},
    {32, ShiftF(6)},
    {33, ShiftF(7)},
    {34, ShiftF(8)},
};

/// The ESC [ [ forms of the Linux console.
constexpr FinalKey kLinuxFunctionKeys[] = {
    {'A', FKey(1)}, {'B', FKey(2)}, {'C', FKey(3)}, {'D', FKey(4)}, {'E', FKey(5)},
};

template <size_t N>
std::optional<Key> Find(const FinalKey (&table)[N], int final) {
  for (const FinalKey& entry : table) {
    if (entry.final == final) return entry.key;
  }
  return std::nullopt;
}

/// The key that types the character `c` (letters, digits, punctuation).
Key TypingKeyFor(char c) {
  for (const TypingKey& key : kTypingKeys) {
    if (key.plain != c && key.shifted != c) continue;
    const bool shifted = key.shifted == c && key.plain != c;
    return Key{static_cast<uint8_t>(c), key.vk, key.scan, shifted ? ks::kShift : 0u};
  }
  return Key{static_cast<uint8_t>(c), 0, 0, 0};
}

}  // namespace

TerminalKey ByteKey(uint8_t byte) {
  for (const ByteKeyEntry& entry : kOwnKeyBytes) {
    if (entry.byte == byte) return entry.key;
  }
  if (byte < 0x20) {  // Ctrl+A to Ctrl+Z
    Key key = TypingKeyFor(static_cast<char>('a' + byte - 1));
    key.ch = byte;
    key.state = ks::kLeftCtrl;
    return key;
  }
  return TypingKeyFor(static_cast<char>(byte));
}

std::optional<TerminalKey> LetterKey(char final, bool ss3) {
  if (const std::optional<Key> key = Find(kCursorKeys, final)) return key;
  return ss3 ? Find(kKeypadKeys, final) : Find(kCsiOnlyKeys, final);
}

std::optional<TerminalKey> TildeKey(int number) {
  return Find(kTildeKeys, number);
}

std::optional<TerminalKey> LinuxFunctionKey(char final) {
  return Find(kLinuxFunctionKeys, final);
}

uint32_t ModifierState(int parameter) {
  if (parameter < 2) return 0;
  const int bits = parameter - 1;
  uint32_t state = 0;
  if (bits & 1) state |= ks::kShift;
  if (bits & (2 | 8)) state |= ks::kLeftAlt;
  if (bits & 4) state |= ks::kLeftCtrl;
  return state;
}

}  // namespace glyphdesk::platform::posix
