// Turns console input events into the key codes the screens read: ordinary
// keys as their character byte, extended keys as a 0 followed by the PC BIOS
// code, and Alt-numbers composed on the numeric keypad.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/console_device.h"

namespace glyphdesk {

struct DecodedKey {
  uint8_t code = 0;
  bool extended = false;
  friend bool operator==(const DecodedKey&, const DecodedKey&) = default;
};

class KeyDecoder {
 public:
  /// The key that `event` yields, if any. Releases, modifier keys alone and
  /// the digits of an Alt-number yield none.
  std::optional<DecodedKey> Feed(const platform::InputEvent& event);

  /// The extended code of a key from its scan code and modifiers.
  static uint8_t ExtendedCode(uint16_t scan_code, uint32_t control_state);

 private:
  bool composing_ = false;
  uint8_t alt_number_ = 0;
};

}  // namespace glyphdesk
