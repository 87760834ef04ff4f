#include "console/key_decoder.h"

namespace glyphdesk {

namespace ks = platform::key_state;
namespace vk = platform::vk;

namespace {

bool IsModifierOrLock(uint16_t virtual_key) {
  switch (virtual_key) {
    case vk::kShift:
    case vk::kControl:
    case vk::kMenu:
    case vk::kCapital:
    case vk::kNumLock:
    case vk::kScroll:
    case vk::kLShift:
    case vk::kRShift:
    case vk::kLControl:
    case vk::kRControl:
    case vk::kLMenu:
    case vk::kRMenu:
      return true;
    default:
      return false;
  }
}

bool IsAlt(uint16_t virtual_key) {
  return virtual_key == vk::kMenu || virtual_key == vk::kLMenu || virtual_key == vk::kRMenu;
}

/// The keypad digit that shares `scan_code`, or -1.
int KeypadDigit(uint16_t scan_code) {
  switch (scan_code) {
    case 71:
      return 7;
    case 72:
      return 8;
    case 73:
      return 9;
    case 75:
      return 4;
    case 76:
      return 5;
    case 77:
      return 6;
    case 79:
      return 1;
    case 80:
      return 2;
    case 81:
      return 3;
    case 82:
      return 0;
    default:
      return -1;
  }
}

/// One row of the extended-code table: the codes alone (and with Shift, where
/// the table gives one), with Ctrl and with the left Alt key.
struct ExtendedRow {
  uint16_t scan;
  uint8_t alone, shift, ctrl, alt;
};

constexpr ExtendedRow kExtendedRows[] = {
    {87, 133, 135, 137, 139},  // F11
    {88, 134, 136, 138, 140},  // F12
    {71, 71, 71, 119, 151},    // Home
    {72, 72, 72, 141, 152},    // Up
    {73, 73, 73, 132, 153},    // Page Up
    {75, 75, 75, 115, 155},    // Left
    {77, 77, 77, 116, 157},    // Right
    {79, 79, 79, 117, 159},    // End
    {80, 80, 80, 145, 160},    // Down
    {81, 81, 81, 118, 161},    // Page Down
    {82, 82, 82, 146, 162},    // Insert
    {83, 83, 83, 147, 163},    // Delete
    {28, 28, 28, 28, 166},     // Enter (keypad Enter is the extended one)
    {53, 53, 53, 149, 164},    // keypad / (and / with left Alt)
};

}  // namespace

uint8_t KeyDecoder::ExtendedCode(uint16_t scan, uint32_t state) {
  const bool alt = state & ks::kLeftAlt;
  const bool ctrl = state & (ks::kLeftCtrl | ks::kRightCtrl);
  const bool shift = state & ks::kShift;
  if (scan >= 59 && scan <= 68) {  // F1 to F10
    if (alt) return static_cast<uint8_t>(scan + 45);
    if (ctrl) return static_cast<uint8_t>(scan + 35);
    if (shift) return static_cast<uint8_t>(scan + 25);
    return static_cast<uint8_t>(scan);
  }
  for (const ExtendedRow& row : kExtendedRows) {
    if (row.scan != scan) continue;
    if (alt) return row.alt;
    if (ctrl) return row.ctrl;
    if (shift) return row.shift;
    return row.alone;
  }
  if (alt && scan >= 2 && scan <= 13) return static_cast<uint8_t>(scan + 118);  // 1 to =
  return static_cast<uint8_t>(scan);
}

std::optional<DecodedKey> KeyDecoder::Feed(const platform::InputEvent& event) {
  // Pasted text is data, and a character with no GBK form no key.
  if (!event.is_key || event.text != platform::InputText::kKey) return std::nullopt;
  if (!event.key_down) {
    if (IsAlt(event.virtual_key) && composing_) {
      const uint8_t value = alt_number_;
      composing_ = false;
      alt_number_ = 0;
      if (value != 0) return DecodedKey{value, false};
    }
    return std::nullopt;
  }
  if (IsModifierOrLock(event.virtual_key)) return std::nullopt;

  const uint32_t state = event.control_state;
  DecodedKey key;
  if (event.char_byte == 0 || (state & ks::kEnhanced) || (state & ks::kLeftAlt)) {
    key = DecodedKey{ExtendedCode(event.scan_code, state), true};
  } else if (event.virtual_key == vk::kTab && (state & ks::kShift)) {
    key = DecodedKey{15, true};
  } else {
    key = DecodedKey{event.char_byte, false};
  }

  // The cursor block shares its scan codes with the keypad's digits; only the
  // enhanced flag tells its keys apart, and they compose nothing.
  const int digit = (state & ks::kEnhanced) ? -1 : KeypadDigit(event.scan_code);
  if ((state & (ks::kLeftAlt | ks::kRightAlt)) && digit >= 0) {
    alt_number_ = static_cast<uint8_t>(alt_number_ * 10 + digit);
    composing_ = true;
    return std::nullopt;
  }
  return key;
}

}  // namespace glyphdesk
