#include "platform/posix/terminal_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyphdesk::platform::posix {
namespace {

namespace ks = key_state;
using platform::InputText;

constexpr uint32_t kShift = ks::kShift;
constexpr uint32_t kCtrl = ks::kLeftCtrl;
constexpr uint32_t kAlt = ks::kLeftAlt;
constexpr uint32_t kEnh = ks::kEnhanced;

/// A key press as the events carry it.
struct Press {
  uint8_t ch;
  uint16_t vk;
  uint16_t scan;
  uint32_t state;
  friend bool operator==(const Press&, const Press&) = default;
};

std::ostream& operator<<(std::ostream& out, const Press& p) {
  return out << "{ch " << int(p.ch) << ", vk 0x" << std::hex << p.vk << std::dec << ", scan "
             << p.scan << ", state 0x" << std::hex << p.state << std::dec << "}";
}

std::vector<InputEvent> EventsOf(TerminalInputParser& parser) {
  std::vector<InputEvent> events;
  while (parser.HasEvent()) events.push_back(parser.NextEvent());
  return events;
}

/// The events of `bytes` fed at once and then flushed, as at the end of a
/// script.
std::vector<InputEvent> Parse(std::string_view bytes) {
  TerminalInputParser parser;
  parser.Feed(bytes);
  parser.Flush();
  return EventsOf(parser);
}

std::vector<Press> PressesOf(const std::vector<InputEvent>& events) {
  std::vector<Press> presses;
  for (const InputEvent& e : events) {
    if (e.key_down && e.text == InputText::kKey) {
      presses.push_back({e.char_byte, e.virtual_key, e.scan_code, e.control_state});
    }
  }
  return presses;
}

struct Case {
  std::string bytes;
  std::vector<Press> presses;
};

// The key presses each byte string stands for, whatever the terminal.
const std::vector<Case> kCases = {
    // Typed characters on a US layout.
    {"a", {{'a', 'A', 30, 0}}},
    {"Q", {{'Q', 'Q', 16, kShift}}},
    {"1", {{'1', '1', 2, 0}}},
    {"!", {{'!', '1', 2, kShift}}},
    {"?", {{'?', 0xBF, 53, kShift}}},
    {" ", {{' ', 0x20, 57, 0}}},
    {"~", {{'~', 0xC0, 41, kShift}}},
    // Control bytes.
    {"\r", {{13, 0x0D, 28, 0}}},
    {"\t", {{9, 0x09, 15, 0}}},
    {"\x7f", {{8, 0x08, 14, 0}}},
    {"\x08", {{8, 0x08, 14, 0}}},
    {"\x1b", {{27, 0x1B, 1, 0}}},
    {"\x01", {{1, 'A', 30, kCtrl}}},
    {"\x10", {{16, 'P', 25, kCtrl}}},
    {"\x1a", {{26, 'Z', 44, kCtrl}}},
    {"\n", {{10, 'J', 36, kCtrl}}},
    {std::string(1, '\0'), {{' ', 0x20, 57, kCtrl}}},
    // F-keys: xterm, the Linux console, and the older CSI n ~ forms.
    {"\x1bOP", {{0, 0x70, 59, 0}}},
    {"\x1bOQ", {{0, 0x71, 60, 0}}},
    {"\x1bOS", {{0, 0x73, 62, 0}}},
    {"\x1b[[A", {{0, 0x70, 59, 0}}},
    {"\x1b[[E", {{0, 0x74, 63, 0}}},
    {"\x1b[11~", {{0, 0x70, 59, 0}}},
    {"\x1b[15~", {{0, 0x74, 63, 0}}},
    {"\x1b[17~", {{0, 0x75, 64, 0}}},
    {"\x1b[21~", {{0, 0x79, 68, 0}}},
    {"\x1b[23~", {{0, 0x7A, 87, 0}}},
    {"\x1b[24~", {{0, 0x7B, 88, 0}}},
    // Their Shift, Ctrl and Alt forms.
    {"\x1b[1;2P", {{0, 0x70, 59, kShift}}},
    {"\x1b[1;5Q", {{0, 0x71, 60, kCtrl}}},
    {"\x1b[1;3S", {{0, 0x73, 62, kAlt}}},
    {"\x1bO2P", {{0, 0x70, 59, kShift}}},
    {"\x1b[15;2~", {{0, 0x74, 63, kShift}}},
    {"\x1b[21;5~", {{0, 0x79, 68, kCtrl}}},
    {"\x1b[24;3~", {{0, 0x7B, 88, kAlt}}},
    {"\x1b[23;6~", {{0, 0x7A, 87, kShift | kCtrl}}},
    {"\x1b[24;9~", {{0, 0x7B, 88, kAlt}}},  // Meta counts as Alt
    {"\x1b\x1bOP", {{0, 0x70, 59, kAlt}}},
    {"\x1b[25~", {{0, 0x70, 59, kShift}}},  // the Linux console's Shift+F1
    {"\x1b[29~", {{0, 0x73, 62, kShift}}},
    {"\x1b[34~", {{0, 0x77, 66, kShift}}},
    // The cursor block, in normal and application cursor mode.
    {"\x1b[A", {{0, 0x26, 72, kEnh}}},
    {"\x1bOA", {{0, 0x26, 72, kEnh}}},
    {"\x1b[B", {{0, 0x28, 80, kEnh}}},
    {"\x1bOC", {{0, 0x27, 77, kEnh}}},
    {"\x1b[D", {{0, 0x25, 75, kEnh}}},
    {"\x1b[1;5A", {{0, 0x26, 72, kEnh | kCtrl}}},
    {"\x1b[1;3D", {{0, 0x25, 75, kEnh | kAlt}}},
    {"\x1b\x1b[C", {{0, 0x27, 77, kEnh | kAlt}}},
    {"\x1b[H", {{0, 0x24, 71, kEnh}}},
    {"\x1bOH", {{0, 0x24, 71, kEnh}}},
    {"\x1b[1~", {{0, 0x24, 71, kEnh}}},
    {"\x1b[7~", {{0, 0x24, 71, kEnh}}},
    {"\x1b[F", {{0, 0x23, 79, kEnh}}},
    {"\x1b[4~", {{0, 0x23, 79, kEnh}}},
    {"\x1b[1;5F", {{0, 0x23, 79, kEnh | kCtrl}}},
    {"\x1b[5~", {{0, 0x21, 73, kEnh}}},
    {"\x1b[6;5~", {{0, 0x22, 81, kEnh | kCtrl}}},
    {"\x1b[2~", {{0, 0x2D, 82, kEnh}}},
    {"\x1b[3~", {{0, 0x2E, 83, kEnh}}},
    {"\x1b[3;2~", {{0, 0x2E, 83, kEnh | kShift}}},
    {"\x1b[E", {{0, 0x0C, 76, 0}}},
    {"\x1b[G", {{0, 0x0C, 76, 0}}},
    // Shift+Tab.
    {"\x1b[Z", {{9, 0x09, 15, kShift}}},
    {"\x1b\t", {{9, 0x09, 15, kShift}}},  // the Linux console
    // The application keypad.
    {"\x1bOM", {{13, 0x0D, 28, kEnh}}},
    {"\x1bO5M", {{13, 0x0D, 28, kEnh | kCtrl}}},
    {"\x1bOo", {{'/', 0x6F, 53, kEnh}}},
    {"\x1bOp", {{'0', 0x60, 82, 0}}},
    {"\x1bOu", {{'5', 0x65, 76, 0}}},
    {"\x1bOy", {{'9', 0x69, 73, 0}}},
    {"\x1bOk", {{'+', 0x6B, 78, 0}}},
    // Alt as an ESC prefix.
    {"\x1bq", {{'q', 'Q', 16, kAlt}}},
    {"\x1bQ", {{'Q', 'Q', 16, kShift | kAlt}}},
    {"\x1b"
     "1",
     {{'1', '1', 2, kAlt}}},
    {"\x1b\r", {{13, 0x0D, 28, kAlt}}},
    {"\x1b\x7f", {{8, 0x08, 14, kAlt}}},
    {"\x1b\x1b", {{27, 0x1B, 1, kAlt}}},
    {"\x1b[", {{'[', 0xDB, 26, kAlt}}},  // cut short at the end: Alt+[
    {"\x1bO", {{'O', 'O', 24, kShift | kAlt}}},
    // UTF-8 characters as their GBK bytes; no GBK form, or no UTF-8: nothing.
    {"\xe4\xb8\xad", {{0xD6, 0, 0, 0}, {0xD0, 0, 0, 0}}},  // 中
    {"\xe2\x91\xa0", {{0xA2, 0, 0, 0}, {0xD9, 0, 0, 0}}},  // ①
    {"\xe2\x80\x9c", {{0xA1, 0, 0, 0}, {0xB0, 0, 0, 0}}},  // “
    {"\xe0\xb8\x81", {}},                                  // Thai ko kai
    {"\xf0\x9f\x98\x80", {}},                              // an emoji
    {"\xe4\xb8", {}},                                      // cut short
    {"\xff", {}},
    {"\x80"
     "a",
     {{'a', 'A', 30, 0}}},
    {"\xe4"
     "a",
     {{'a', 'A', 30, 0}}},
    {"\x1b\xe4\xb8\xad", {{27, 0x1B, 1, 0}, {0xD6, 0, 0, 0}, {0xD0, 0, 0, 0}}},
    // Sequences that name no key are dropped whole, and what follows stays.
    {"\x1b[201~x", {{'x', 'X', 45, 0}}},  // a paste's end with no start
    {"\x1b[?1;2cx", {{'x', 'X', 45, 0}}},
    {"\x1b[12;40Rx", {{'x', 'X', 45, 0}}},
    {"\x1b[Ix", {{'x', 'X', 45, 0}}},
    {"\x1bOzx", {{'x', 'X', 45, 0}}},
    {"\x1b[[Zx", {{'x', 'X', 45, 0}}},
    {"\x1b[1;5", {}},  // cut short at the end
    // A sequence broken by a byte that cannot be in it: Alt+[ and the rest.
    {"\x1b[1\r", {{'[', 0xDB, 26, kAlt}, {'1', '1', 2, 0}, {13, 0x0D, 28, 0}}},
    // Several keys in one read.
    {"\x1bOQ\x1bOA12\r",
     {{0, 0x71, 60, 0},
      {0, 0x26, 72, kEnh},
      {'1', '1', 2, 0},
      {'2', '2', 3, 0},
      {13, 0x0D, 28, 0}}},
    {"\x1b\x1b[A\x1b", {{0, 0x26, 72, kEnh | kAlt}, {27, 0x1B, 1, 0}}},
    // An unknown sequence is dropped however long it is, and one broken
    // off long is no key either.
    {"\x1b[" + std::string(100000, '1') + "Ax", {{'x', 'X', 45, 0}}},
    {"\x1b[" + std::string(100000, ';') + "\rx", {{13, 0x0D, 28, 0}, {'x', 'X', 45, 0}}},
    {"\x1b[ qx", {{'x', 'X', 45, 0}}},  // an intermediate byte: DECSCUSR
    // Control strings: a terminal's replies, up to BEL or ST, never keys.
    {"\x1b]11;rgb:0000/0000/0000\x07x", {{'x', 'X', 45, 0}}},
    {"\x1b]10;?\x1b\\x", {{'x', 'X', 45, 0}}},
    {"\x1bP>|xterm(388)\x1b\\x", {{'x', 'X', 45, 0}}},
    {"\x1bP1$r0m\x1b\\x", {{'x', 'X', 45, 0}}},
    {"\x1b_Gi=1;OK\x1b\\x", {{'x', 'X', 45, 0}}},
    {"\x1b^private\x07x", {{'x', 'X', 45, 0}}},
    {"\x1bXstring\x07x", {{'x', 'X', 45, 0}}},
    {"\x1b]0;t\x1b[Ax", {{0, 0x26, 72, kEnh}, {'x', 'X', 45, 0}}},  // ESC ends it
    {"\x1bP", {{'P', 'P', 25, kShift | kAlt}}},                     // alone at the end: Alt+P
    // A run of ESC bytes: Alt+Escape for each pair, Escape for one left.
    {std::string(5, '\x1b'), {{27, 0x1B, 1, kAlt}, {27, 0x1B, 1, kAlt}, {27, 0x1B, 1, 0}}},
};

TEST(TerminalInputParser, TurnsByteStringsIntoKeyPresses) {
  for (const Case& c : kCases) {
    EXPECT_EQ(PressesOf(Parse(c.bytes)), c.presses) << "bytes: " << testing::PrintToString(c.bytes);
  }
}

TEST(TerminalInputParser, GivesTheSameKeysWhenTheBytesComeOneByOne) {
  // A terminal's bytes may arrive in pieces; only the end decides a held ESC.
  for (const Case& c : kCases) {
    TerminalInputParser parser;
    for (char byte : c.bytes) parser.Feed(std::string_view(&byte, 1));
    parser.Flush();
    EXPECT_EQ(PressesOf(EventsOf(parser)), c.presses)
        << "bytes: " << testing::PrintToString(c.bytes);
  }
}

TEST(TerminalInputParser, HoldsWhatMayStillGrowUntilFlushed) {
  const std::vector<std::string> unfinished = {"\x1b",   "\x1b[",    "\x1b[1;",   "\x1bO",
                                               "\x1b[[", "\x1b\x1b", "\x1b\x1b[", "\xe4\xb8"};
  for (const std::string& bytes : unfinished) {
    TerminalInputParser parser;
    parser.Feed(bytes);
    EXPECT_TRUE(parser.Waiting()) << testing::PrintToString(bytes);
    EXPECT_FALSE(parser.HasEvent()) << testing::PrintToString(bytes);
    parser.Flush();
    EXPECT_FALSE(parser.Waiting()) << testing::PrintToString(bytes);
  }
  TerminalInputParser parser;
  parser.Feed("\x1b");
  parser.Feed("OQ");
  EXPECT_FALSE(parser.Waiting());
  EXPECT_EQ(PressesOf(EventsOf(parser)), (std::vector<Press>{{0, 0x71, 60, 0}}));
}

/// What a parser gave for input with pastes in it: the key presses, and
/// each paste as "[bytes]", "[bytes|cut]", with "?" where a character
/// had no GBK form; a typed one with no GBK form as "<?>".
std::string Described(const std::vector<InputEvent>& events) {
  std::string described;
  bool in_paste = false;
  for (const InputEvent& e : events) {
    switch (e.text) {
      case InputText::kPastedByte:
        if (!in_paste) described += '[';
        in_paste = true;
        described += static_cast<char>(e.char_byte);
        break;
      case InputText::kPasteEnd:
      case InputText::kPasteEndCut:
        if (!in_paste) described += '[';
        in_paste = false;
        described += e.text == InputText::kPasteEndCut ? "|cut]" : "]";
        break;
      case InputText::kNoGbkForm:
        if (in_paste) {
          described += '?';
        } else {
          described += "<?>";
        }
        break;
      case InputText::kKey:
        if (e.key_down && e.char_byte >= 0x20) described += static_cast<char>(e.char_byte);
        if (e.key_down && e.char_byte < 0x20) described += "^" + std::to_string(e.char_byte);
        break;
    }
  }
  return described;
}

TEST(TerminalInputParser, TakesAPasteAsDataNeverAsKeys) {
  const struct {
    const char* what;
    std::string bytes;
    std::string described;
  } cases[] = {
      {"a dropped path", "\x1b[200~'/a b.ttf' \x1b[201~\r", "['/a b.ttf' ]^13"},
      {"control bytes are bytes of the text",
       "\x1b[200~a\x10"
       "710\r\nb\x1b[201~",
       "[a\x10"
       "710\r\nb]"},
      {"escapes in it too", "\x1b[200~a\x1b[Ab\x1b[201~", "[a\x1b[Ab]"},
      {"a part of the end inside", "\x1b[200~a\x1b[20b\x1b[201~", "[a\x1b[20b]"},
      {"Chinese as GBK", "\x1b[200~\xe4\xb8\xad\x1b[201~", "[\xd6\xd0]"},
      {"the euro sign as one byte", "\x1b[200~\xe2\x82\xac\x1b[201~", "[\x80]"},
      {"an emoji marked where it stood", "\x1b[200~a\xf0\x9f\x98\x80.ttf\x1b[201~", "[a?.ttf]"},
      {"bytes that are no UTF-8",
       "\x1b[200~a\xff"
       "b\x1b[201~",
       "[a?b]"},
      {"an empty paste", "\x1b[200~\x1b[201~x", "[]x"},
      {"the input ended in it", "\x1b[200~'x", "['x]"},
      {"a typed emoji",
       "a\xf0\x9f\x98\x80"
       "b",
       "a<?>b"},
      {"a typed byte that is no UTF-8", "\xff", "<?>"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Described(Parse(c.bytes)), c.described) << c.what;
    TerminalInputParser parser;  // and in pieces
    for (char byte : c.bytes) parser.Feed(std::string_view(&byte, 1));
    parser.Flush();
    EXPECT_EQ(Described(EventsOf(parser)), c.described) << c.what << ", byte by byte";
  }
}

TEST(TerminalInputParser, APasteWithoutItsEndEndsAtAPauseOrPastItsLimit) {
  TerminalInputParser parser;
  parser.Feed("\x1b[200~ab\x1b[20");
  EXPECT_TRUE(parser.Waiting());
  EXPECT_TRUE(parser.InPaste()) << "a paste may pause longer than a sequence";
  EXPECT_FALSE(parser.HasEvent()) << "a paste is taken when it is whole";
  parser.Flush();  // the pause
  EXPECT_FALSE(parser.Waiting());
  parser.Feed("\x10");
  EXPECT_EQ(Described(EventsOf(parser)), "[ab\x1b[20]^16") << "Ctrl+P after it is a key again";

  const std::string huge(TerminalInputParser::kPasteLongest, 'x');
  parser.Feed("\x1b[200~" + huge + "\x10");
  const std::vector<InputEvent> events = EventsOf(parser);
  ASSERT_GE(events.size(), 2u);
  EXPECT_EQ(events[events.size() - 2].text, InputText::kKey) << "Ctrl+P past the limit";
  EXPECT_EQ(events[events.size() - 2].char_byte, 16);
  size_t kept = 0;
  for (const InputEvent& e : events) kept += e.text == InputText::kPastedByte;
  EXPECT_EQ(kept, TerminalInputParser::kPasteKept);
  EXPECT_EQ(events[kept].text, InputText::kPasteEndCut);
}

TEST(TerminalInputParser, TakesLongRunsOfOneSequenceByteAsTheyCome) {
  // Far more ESC bytes than a stack has frames, and an unfinished CSI fed in
  // small reads: each byte is looked at once, and what follows is a key.
  const std::vector<Press> presses = PressesOf(Parse(std::string(200001, '\x1b') + "x"));
  // Alt+Escape for each pair, and the last ESC makes Alt+X.
  ASSERT_EQ(presses.size(), 100001u);
  EXPECT_EQ(presses.front(), (Press{27, 0x1B, 1, kAlt}));
  EXPECT_EQ(presses[99999], (Press{27, 0x1B, 1, kAlt}));
  EXPECT_EQ(presses.back(), (Press{'x', 'X', 45, kAlt}));

  TerminalInputParser parser;
  parser.Feed("\x1b[");
  for (int i = 0; i < 100000; ++i) parser.Feed("1;");
  parser.Feed("Ax");
  EXPECT_EQ(PressesOf(EventsOf(parser)), (std::vector<Press>{{'x', 'X', 45, 0}}));
}

TEST(TerminalInputParser, ReportsEveryPressWithItsReleaseAndAltChordsWithTheReleaseOfAlt) {
  const std::vector<InputEvent> plain = Parse("a");
  ASSERT_EQ(plain.size(), 2u);
  EXPECT_TRUE(plain[0].key_down);
  EXPECT_FALSE(plain[1].key_down);
  EXPECT_EQ(plain[1].char_byte, 'a');
  EXPECT_EQ(plain[1].scan_code, 30);

  const std::vector<InputEvent> alt = Parse("\x1bq");
  ASSERT_EQ(alt.size(), 3u);
  EXPECT_FALSE(alt[2].key_down);
  EXPECT_EQ(alt[2].virtual_key, vk::kMenu);

  const std::vector<InputEvent> chinese = Parse("\xe4\xb8\xad");
  ASSERT_EQ(chinese.size(), 4u);
  EXPECT_TRUE(chinese[0].key_down && !chinese[1].key_down);
  EXPECT_TRUE(chinese[2].key_down && !chinese[3].key_down);
  for (const InputEvent& e : plain) EXPECT_TRUE(e.is_key);
}

TEST(TerminalInputParser, MarksTheFirstEventOfEachKey) {
  TerminalInputParser parser;
  parser.Feed("a\xe4\xb8\xad\x1bq");
  std::vector<bool> starts;
  while (parser.HasEvent()) {
    starts.push_back(parser.NextStartsKey());
    parser.NextEvent();
  }
  // a: press, release; 中: two bytes, each pressed and released; Alt+Q:
  // press, release, release of Alt.
  EXPECT_EQ(starts,
            (std::vector<bool>{true, false, true, false, false, false, true, false, false}));
}

}  // namespace
}  // namespace glyphdesk::platform::posix
