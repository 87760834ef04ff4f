/*
 * Checks the path from console events to key codes at two levels. Whole event sequences are queued
 * on a virtual console and read back through Console::ReadKey, while the table of extended codes
 * is asked of KeyDecoder::ExtendedCode directly. The sequence tests share Reads, which builds a
 * new device and console on each call, so events left unread in one case cannot reach the next.
 * The last test calls ReadKey by hand, because it looks at the event queue between the two codes
 * of one key.
 */
#include "console/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/console.h"
#include "support/virtual_console.h"

namespace glyphdesk {
namespace {

namespace ks = platform::key_state;
namespace vk = platform::vk;
using platform::InputEvent;

// The two leading flags say that this is a key event and that the key went down; Release differs
// only in the second.
InputEvent Press(uint8_t ch, uint16_t virtual_key, uint16_t scan, uint32_t state = 0) {
  return InputEvent{true, true, ch, virtual_key, scan, state};
}
InputEvent Release(uint8_t ch, uint16_t virtual_key, uint16_t scan, uint32_t state = 0) {
  return InputEvent{true, false, ch, virtual_key, scan, state};
}

/// The key codes ReadKey returns for a sequence of events.
std::vector<int> Reads(const std::vector<InputEvent>& events) {
  platform::VirtualConsole device;
  Console con(device);
  for (const InputEvent& e : events) device.QueueEvent(e);
  std::vector<int> codes;
  try {
    // The loop has no exit of its own: it ends when ReadKey throws InputExhausted. Events that
    // yield no key, such as a lone release, therefore give an empty list.
    for (;;) codes.push_back(con.ReadKey());
  } catch (const platform::InputExhausted&) {
  }
  return codes;
}

// Several cases differ in one detail that decides the result. Enter with scan code 28 reads as 13,
// but with kEnhanced set it is the keypad's and reads as 0, 28. Scan code 16 with left Alt reads
// as 0, 16, while the same key with right Alt and left Ctrl together keeps its character, "@".
TEST(KeyDecoderTest, EventsBecomeKeyCodes) {
  const uint32_t alt = ks::kLeftAlt;
  struct Case {
    const char* what;
    std::vector<InputEvent> events;
    // In the order read; an extended key takes two entries, so F2 is 0 and then 60.
    std::vector<int> codes;
  } cases[] = {
      {"a letter", {Press('a', 'A', 30), Release('a', 'A', 30)}, {'a'}},
      {"main Enter", {Press(13, vk::kReturn, 28)}, {13}},
      {"keypad Enter", {Press(13, vk::kReturn, 28, ks::kEnhanced)}, {0, 28}},
      {"F2", {Press(0, 0x71, 60), Release(0, 0x71, 60)}, {0, 60}},
      {"Shift+F1", {Press(0, 0x70, 59, ks::kShift)}, {0, 84}},
      {"Ctrl+F10", {Press(0, 0x79, 68, ks::kLeftCtrl)}, {0, 103}},
      {"Alt+F1", {Press(0, 0x70, 59, alt)}, {0, 104}},
      {"F12 with Alt", {Press(0, 0x7B, 88, alt)}, {0, 140}},
      {"Up", {Press(0, 0x26, 72, ks::kEnhanced)}, {0, 72}},
      {"Ctrl+Up", {Press(0, 0x26, 72, ks::kEnhanced | ks::kRightCtrl)}, {0, 141}},
      {"Alt+Delete", {Press(0, 0x2E, 83, ks::kEnhanced | alt)}, {0, 163}},
      {"Ctrl+keypad /", {Press('/', 0x6F, 53, ks::kEnhanced | ks::kLeftCtrl)}, {0, 149}},
      {"keypad /", {Press('/', 0x6F, 53, ks::kEnhanced)}, {0, 53}},
      {"Alt+Q", {Press('q', 'Q', 16, alt)}, {0, 16}},
      {"Alt+Space", {Press(' ', ' ', 57, alt)}, {0, 57}},
      {"Alt+1 on the digit row", {Press('1', '1', 2, alt)}, {0, 120}},
      {"Alt+= on the digit row", {Press('=', 0xBB, 13, alt)}, {0, 131}},
      {"Alt+main Enter", {Press(13, vk::kReturn, 28, alt)}, {0, 166}},
      {"Shift+Tab", {Press(9, vk::kTab, 15, ks::kShift)}, {0, 15}},
      {"Tab", {Press(9, vk::kTab, 15)}, {9}},
      {"Ctrl+P", {Press(16, 'P', 25, ks::kLeftCtrl)}, {16}},
      {"Backspace", {Press(8, vk::kBack, 14)}, {8}},
      {"Shift alone", {Press(0, vk::kShift, 42, ks::kShift), Release(0, vk::kShift, 42)}, {}},
      {"locks and Ctrl alone",
       {Press(0, vk::kCapital, 58), Press(0, vk::kNumLock, 69), Press(0, vk::kControl, 29)},
       {}},
      {"a release alone", {Release('x', 'X', 45)}, {}},
      {"not a key event", {InputEvent{false, true, 'x', 0, 0, 0}}, {}},
      {"two GBK bytes", {Press(0xD7, 0, 0), Press(0xD6, 0, 0)}, {0xD7, 0xD6}},
      {"AltGr character stays ordinary",
       {Press('@', 'Q', 16, ks::kRightAlt | ks::kLeftCtrl)},
       {'@'}},
  };
  for (const Case& c : cases) EXPECT_EQ(Reads(c.events), c.codes) << c.what;
}

// Each digit multiplies the number so far by ten and adds itself, within one byte: 6 then 5 gives
// 65, and three nines give 999 % 256 = 231. The result comes out as one ordinary code when Alt is
// released, and a result of 0 yields no key, since a 0 would read as the start of an extended key.
TEST(KeyDecoderTest, AltNumbersComposeOnTheKeypad) {
  const InputEvent alt_down = Press(0, vk::kMenu, 56, ks::kLeftAlt);
  // The state is already 0 here, so the end of a number has to be told from the Alt key's own
  // release, not from an Alt bit.
  const InputEvent alt_up = Release(0, vk::kMenu, 56);
  // The virtual key is 0x60 for every digit, so the scan code alone tells them apart: 71 to 73 are
  // 7 to 9, 75 to 77 are 4 to 6, 79 to 81 are 1 to 3, and 82 is 0.
  auto pad = [](uint16_t scan) { return Press(0, 0x60, scan, ks::kLeftAlt); };
  struct Case {
    const char* what;
    std::vector<InputEvent> events;
    std::vector<int> codes;
  } cases[] = {
      {"6 5 gives 65", {alt_down, pad(77), pad(76), alt_up}, {65}},
      {"0 alone gives nothing", {alt_down, pad(82), alt_up}, {}},
      {"kept to one byte", {alt_down, pad(73), pad(73), pad(73), alt_up}, {999 % 256}},
      {"right Alt composes too",
       {Press(0, vk::kMenu, 56, ks::kRightAlt), Press(0, 0x60, 79, ks::kRightAlt),
        Press(0, 0x60, 73, ks::kRightAlt), Release(0, vk::kMenu, 56)},
       {19}},
      {"a second number starts afresh",
       {alt_down, pad(79), alt_up, alt_down, pad(80), alt_up},
       {1, 2}},
      {"the value of a byte of 128 or more", {alt_down, pad(79), pad(80), pad(81), alt_up}, {123}},
      // The cursor block shares the keypad's scan codes, but its keys are
      // marked enhanced: Alt+Right is Alt+Right, never the digit 6.
      {"the cursor block's keys are keys of their own",
       {alt_down, Press(0, 0x24, 71, ks::kEnhanced | ks::kLeftAlt),
        Press(0, 0x26, 72, ks::kEnhanced | ks::kLeftAlt), alt_up},
       {0, 151, 0, 152}},
      {"Alt+Right within an Alt-number leaves the number as it was",
       {alt_down, pad(79), Press(0, 0x27, 77, ks::kEnhanced | ks::kLeftAlt), pad(80), alt_up},
       {0, 157, 12}},
  };
  for (const Case& c : cases) EXPECT_EQ(Reads(c.events), c.codes) << c.what;
}

TEST(KeyDecoderTest, EveryKeyAndModifierHasItsPcBiosCode) {
  const uint32_t shift = ks::kShift;
  const uint32_t ctrl = ks::kLeftCtrl;
  const uint32_t alt = ks::kLeftAlt;
  struct Row {
    const char* key;
    uint16_t scan;
    int alone, with_shift, with_ctrl, with_alt;
  };
  // Shift changes only the function keys' codes: Home stays 71 with Shift, but becomes 119 with
  // Ctrl and 151 with Alt.
  std::vector<Row> rows = {
      {"F11", 87, 133, 135, 137, 139},       {"F12", 88, 134, 136, 138, 140},
      {"Home", 71, 71, 71, 119, 151},        {"Up", 72, 72, 72, 141, 152},
      {"Page Up", 73, 73, 73, 132, 153},     {"Left", 75, 75, 75, 115, 155},
      {"Right", 77, 77, 77, 116, 157},       {"End", 79, 79, 79, 117, 159},
      {"Down", 80, 80, 80, 145, 160},        {"Page Down", 81, 81, 81, 118, 161},
      {"Insert", 82, 82, 82, 146, 162},      {"Delete", 83, 83, 83, 147, 163},
      {"keypad Enter", 28, 28, 28, 28, 166}, {"keypad /", 53, 53, 53, 149, 164},
  };
  // Each modifier moves F1 to F10 as one unbroken block: F1 is 59, 84, 94 and 104, F10 is 68, 93,
  // 103 and 113.
  for (int f = 1; f <= 10; ++f) {
    rows.push_back({"F1 to F10", static_cast<uint16_t>(58 + f), 58 + f, 83 + f, 93 + f, 103 + f});
  }
  for (const Row& r : rows) {
    EXPECT_EQ(KeyDecoder::ExtendedCode(r.scan, 0), r.alone) << r.key << " " << r.scan;
    EXPECT_EQ(KeyDecoder::ExtendedCode(r.scan, shift), r.with_shift) << r.key << " " << r.scan;
    EXPECT_EQ(KeyDecoder::ExtendedCode(r.scan, ctrl), r.with_ctrl) << r.key << " " << r.scan;
    // Either Ctrl key must select the same column.
    EXPECT_EQ(KeyDecoder::ExtendedCode(r.scan, ks::kRightCtrl), r.with_ctrl) << r.key;
    EXPECT_EQ(KeyDecoder::ExtendedCode(r.scan, alt), r.with_alt) << r.key << " " << r.scan;
  }
  // Left Alt with the digit row 1 to = gives 120 to 131; with any other key
  // its scan code.
  for (uint16_t scan = 2; scan <= 13; ++scan) {
    // The offset is constant over the row: 2 gives 120 and 13 gives 131.
    EXPECT_EQ(KeyDecoder::ExtendedCode(scan, alt), scan + 118) << scan;
  }
  EXPECT_EQ(KeyDecoder::ExtendedCode(16, alt), 16) << "Alt+Q";
  EXPECT_EQ(KeyDecoder::ExtendedCode(57, alt), 57) << "Alt+Space";
  EXPECT_EQ(KeyDecoder::ExtendedCode(30, alt), 30) << "Alt+A";
  EXPECT_EQ(KeyDecoder::ExtendedCode(2, 0), 2) << "the digit row without Alt";
}

TEST(KeyDecoderTest, AnExtendedCodeWaitsInTheKeyBuffer) {
  platform::VirtualConsole device;
  Console con(device);
  // Queues a press and a release, which is why one event is left after the first read.
  device.QueueKey(0x71, 60);  // F2
  EXPECT_EQ(con.ReadKey(), 0);
  EXPECT_EQ(device.PendingEvents(), 1u) << "the release is still queued";
  // The release still queued yields no key, so 60 can only come from what the press left behind.
  EXPECT_EQ(con.ReadKey(), 60) << "taken from the key buffer, without waiting";
}

}  // namespace
}  // namespace glyphdesk
