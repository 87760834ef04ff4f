// The keyboard behind a terminal, as the Windows console reports its keys: the
// key a byte stands for and the keys that escape sequences name, on a US
// layout. The keys are tables of data (terminal_keys.cpp); what a sequence is
// made of is terminal_sequences.h's business.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/console_device.h"

namespace glyphdesk::platform::posix {

/// One key as the Windows console reports its press.
struct TerminalKey {
  uint8_t ch = 0;
  uint16_t vk = 0;
  uint16_t scan = 0;
  uint32_t state = 0;
};

inline constexpr uint8_t kEscapeByte = 0x1B;
/// Shift+Tab: ESC [ Z, or ESC TAB from the Linux console.
inline constexpr TerminalKey kBackTabKey{9, vk::kTab, 15, key_state::kShift};

/// `key` with the modifier keys of `state` held as well.
constexpr TerminalKey WithState(TerminalKey key, uint32_t state) {
  key.state |= state;
  return key;
}

/// The key a single byte below 0x80 stands for: a typed character, Enter,
/// Tab, Backspace (DEL or BS), Escape, or Ctrl with a key.
TerminalKey ByteKey(uint8_t byte);

/// The key of a CSI (`ss3` false) or SS3 sequence that ends in the letter
/// `final`: the cursor block, F1 to F4, and on SS3 the application keypad.
std::optional<TerminalKey> LetterKey(char final, bool ss3);

/// The key of "CSI number ~": the editing block and F1 to F12, and the Linux
/// console's Shift+F1 to Shift+F8.
std::optional<TerminalKey> TildeKey(int number);

/// The Linux console's F1 to F5: ESC [ [ and a letter from A to E.
std::optional<TerminalKey> LinuxFunctionKey(char final);

/// The modifier state of xterm's modifier parameter (1 + Shift 1, Alt 2,
/// Ctrl 4, Meta 8). Meta counts as the left Alt key.
uint32_t ModifierState(int parameter);

}  // namespace glyphdesk::platform::posix
