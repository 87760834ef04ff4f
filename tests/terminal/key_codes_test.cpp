// The POSIX terminal's input under the console layer: the codes the screens
// read for each byte string the terminal sends.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "console/key_decoder.h"
#include "platform/posix/terminal_input.h"

namespace glyphdesk::platform::posix {
namespace {

std::vector<InputEvent> Parse(std::string_view bytes) {
  TerminalInputParser parser;
  parser.Feed(bytes);
  parser.Flush();
  std::vector<InputEvent> events;
  while (parser.HasEvent()) events.push_back(parser.NextEvent());
  return events;
}

// What the console layer reads from the events of each byte string: the
// codes the screens see.
TEST(TerminalInputParser, GivesTheConsoleLayerItsKeyCodes) {
  struct Read {
    std::string bytes;
    std::vector<int> codes;
  };
  const std::vector<Read> reads = {
      {"1", {'1'}},
      {"\r", {13}},
      {"\x1bOM", {0, 28}},  // keypad Enter
      {"\x7f", {8}},
      {"\x10", {16}},
      {"\x1b", {27}},
      {"\x1bOQ", {0, 60}},
      {"\x1b[[B", {0, 60}},
      {"\x1b[1;2Q", {0, 85}},
      {"\x1b[1;5P", {0, 94}},
      {"\x1b[21;3~", {0, 113}},
      {"\x1b[23;2~", {0, 135}},
      {"\x1b[24;5~", {0, 138}},
      {"\x1b[A", {0, 72}},
      {"\x1b[1;5A", {0, 141}},
      {"\x1b[1;5H", {0, 119}},
      {"\x1b[5;5~", {0, 132}},
      {"\x1b[2;5~", {0, 146}},
      {"\x1b[3~", {0, 83}},
      {"\x1bOo", {0, 53}},
      {"\x1b[Z", {0, 15}},
      {"\x1bq", {0, 16}},
      {"\x1b ", {0, 57}},
      {"\x1b"
       "1",
       {0, 120}},
      {"\x1b=", {0, 131}},
      {"\x1b\r", {0, 166}},
      {"\x1bOp", {'0'}},
      // Alt with a key of the cursor block is that key with Alt, though it
      // shares its scan code with a keypad digit: no Alt-number, no
      // Backspace from Alt+Up.
      {"\x1b[1;3C", {0, 157}},
      {"\x1b[1;3A", {0, 152}},
      {"\x1b\x1b[D", {0, 155}},
      {"\xe4\xb8\xad", {0xD6, 0xD0}},
      {"\xe2\x91\xa0", {0xA2, 0xD9}},
  };
  for (const Read& read : reads) {
    KeyDecoder decoder;
    std::vector<int> codes;
    for (const InputEvent& event : Parse(read.bytes)) {
      if (const std::optional<DecodedKey> key = decoder.Feed(event)) {
        if (key->extended) codes.push_back(0);
        codes.push_back(key->code);
      }
    }
    EXPECT_EQ(codes, read.codes) << "bytes: " << testing::PrintToString(read.bytes);
  }
}

}  // namespace
}  // namespace glyphdesk::platform::posix
