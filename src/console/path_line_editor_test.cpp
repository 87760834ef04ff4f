/*
 * Runs ReadPathLine against a test console and compares the returned PathLine with what the screen
 * shows. Each test places the cursor, queues all of the input and only then calls the editor, so
 * every sequence has to end with a key that ends the line: Enter, F2, the keypad Enter or Ctrl+P.
 * Typed keys and pasted bytes are queued as different events, because a control byte edits or ends
 * the line when typed but is data when pasted.
 */
#include "console/path_line_editor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "support/test_console.h"

namespace glyphdesk {
namespace {

using testing::GbkOf;
using testing::TestConsole;

/// One key pressed: the bytes of ordinary keys, or an extended key.
struct Press {
  // Empty for an extended key, which the fields below then describe; otherwise they are not used.
  std::string bytes;
  uint16_t virtual_key = 0;
  uint16_t scan_code = 0;
  uint32_t state = 0;
};

Press Keys(std::string bytes) {
  return Press{std::move(bytes)};
}
const Press kF2{"", 0x71, 60};
const Press kUp{"", 0x26, 72, platform::key_state::kEnhanced};
const Press kDelete{"", 0x2E, 83, platform::key_state::kEnhanced};
// Reads as 0, 141. The editor has to take both codes: 141 is 0x8D, which as a key of its own would
// be a first byte and swallow the letter after it.
const Press kCtrlUp{"", 0x26, 72, platform::key_state::kEnhanced | platform::key_state::kLeftCtrl};
// Only kEnhanced sets it apart from the main Enter; it reaches the editor as 0, 28 instead of 13.
const Press kKeypadEnter{"", 0x0D, 28, platform::key_state::kEnhanced};

const std::string kZi = GbkOf("字");  // two bytes, D7 D6

std::string Times(int count, const std::string& text) {
  std::string out;
  for (int i = 0; i < count; ++i) out += text;
  return out;
}

struct Case {
  const char* what;
  int row;
  std::vector<Press> keys;
  bool abandoned;
  std::string text;
  /// Rows `row` to `row` + 3 as GBK bytes, trailing blanks cut.
  std::vector<std::string> rows;
  // Column and row, both 1-based, after the line has ended.
  std::pair<int, int> cursor;
  bool cut = false;
};

// The edge cases turn on the 80 columns of a row. After 79 letters a two-byte character would need
// columns 80 and 81, so it starts the next row and leaves the cursor in column 3; removing it
// brings the cursor back to column 80 of the row above. The lone first byte 0x81 takes the Enter
// as its second byte, so a later Enter is needed to end the line.
TEST(PathLineEditor, KeysStoredEchoedAndRemoved) {
  const std::string letters79 = Times(79, "a");
  const std::string letters80 = Times(80, "b");
  const Case cases[] = {
      {"Enter first", 7, {Keys("\r")}, false, "", {""}, {1, 7}},
      {"Ctrl+P first echoes one character", 7, {Keys("\x10")}, true, "", {"\x10"}, {2, 7}},
      {"letter, Backspace, Ctrl+P", 7, {Keys("a\b\x10")}, true, "", {"\x10"}, {2, 7}},
      {"F2 accepts like Enter",
       8,
       {Keys("C:\\a.ttf"), kF2},
       false,
       "C:\\a.ttf",
       {"C:\\a.ttf"},
       {9, 8}},
      {"a Chinese character takes columns 1 and 2",
       7,
       {Keys(kZi + "x\r")},
       false,
       kZi + "x",
       {kZi + "x"},
       {4, 7}},
      {"Backspace removes it whole", 7, {Keys(kZi + "\b\r")}, false, "", {""}, {1, 7}},
      {"then two letters and Backspace remove one",
       7,
       {Keys(kZi + "\bxy\b\r")},
       false,
       "x",
       {"x"},
       {2, 7}},
      {"three letters and Backspace", 7, {Keys("abc\b\r")}, false, "ab", {"ab"}, {3, 7}},
      {"Backspace on an empty line", 7, {Keys("\b\b\r")}, false, "", {""}, {1, 7}},
      {"a lone first byte takes Enter as its second",
       7,
       {Keys("\x81\rz\r")},
       false,
       "\x81\rz",
       {"\x81?z"},
       {4, 7}},
      {"a dragged path keeps its quotes",
       7,
       {Keys("\"E:\\My Fonts\\a.ttf\"\r")},
       false,
       "\"E:\\My Fonts\\a.ttf\"",
       {"\"E:\\My Fonts\\a.ttf\""},
       {20, 7}},
      // The choices for what the table leaves open.
      {"Ctrl+P in a typed line abandons it too",
       7,
       {Keys("ab\x10")},
       true,
       "ab",
       {"ab\x10"},
       {4, 7}},
      {"arrows and Delete change nothing",
       7,
       {Keys("a"), kUp, kDelete, kCtrlUp, Keys("b\r")},
       false,
       "ab",
       {"ab"},
       {3, 7}},
      {"the keypad Enter accepts", 7, {Keys("ab"), kKeypadEnter}, false, "ab", {"ab"}, {3, 7}},
      {"a line feed and a bell show as ?",
       7,
       {Keys("a\n\ab\r")},
       false,
       "a\n\ab",
       {"a??b"},
       {5, 7}},
      {"the 80th byte ends the row",
       7,
       {Keys(letters80 + "\r")},
       false,
       letters80,
       {letters80, ""},
       {1, 8}},
      {"a longer text goes on in the next row",
       7,
       {Keys(letters80 + "xy\b\r")},
       false,
       letters80 + "x",
       {letters80, "x"},
       {2, 8}},
      {"Backspace back over the edge",
       7,
       {Keys(letters80 + "x\b\b\r")},
       false,
       Times(79, "b"),
       {Times(79, "b"), ""},
       {80, 7}},
      {"a character over the edge starts the next row",
       8,
       {Keys(letters79 + kZi + "\r")},
       false,
       letters79 + kZi,
       {letters79, kZi},
       {3, 9}},
      {"and Backspace brings the cursor back behind the row",
       8,
       {Keys(letters79 + kZi + "\b\r")},
       false,
       letters79,
       {letters79, ""},
       {80, 8}},
  };
  for (const Case& c : cases) {
    TestConsole screen;
    // The device counts columns and rows from 0, the editor from 1.
    screen.device().SetCursor({0, c.row - 1});
    for (const Press& press : c.keys) {
      if (press.bytes.empty()) {
        screen.device().QueueKey(press.virtual_key, press.scan_code, press.state);
      } else {
        screen.Type(press.bytes);
      }
    }
    const PathLine line = ReadPathLine(screen.console(), c.row);
    EXPECT_EQ(line.abandoned, c.abandoned) << c.what;
    EXPECT_EQ(line.text, c.text) << c.what;
    EXPECT_EQ(line.cut, c.cut) << c.what;
    // Rows a case does not list must be blank, which catches text left behind by Backspace or by a
    // wrap.
    for (size_t i = 0; i < 4; ++i) {
      const std::string expected = i < c.rows.size() ? c.rows[i] : "";
      EXPECT_EQ(screen.device().Row(c.row - 1 + static_cast<int>(i)), expected)
          << c.what << ", row " << c.row + static_cast<int>(i);
    }
    // TestConsole::Row counts from 1, so this is the row above the line, although the device's Row
    // takes the same number for the line itself.
    EXPECT_EQ(screen.Row(c.row - 1), "") << c.what << ": nothing above the line";
    EXPECT_EQ(screen.Cursor(), c.cursor) << c.what;
  }
}

// Queues a paste as the console delivers it: one event for each byte, then an end event that also
// tells whether the console cut the text.
void Paste(TestConsole& screen, const std::string& text, bool cut = false) {
  for (const char byte : text) {
    platform::InputEvent event;
    event.text = platform::InputText::kPastedByte;
    event.char_byte = static_cast<uint8_t>(byte);
    screen.device().QueueEvent(event);
  }
  platform::InputEvent end;
  end.text = cut ? platform::InputText::kPasteEndCut : platform::InputText::kPasteEnd;
  screen.device().QueueEvent(end);
}

// The field runs down to the bottom of the screen; a longer text shows its
// end there, the cursor behind it, and keeps all of its bytes.
TEST(PathLineEditor, ALongTextShowsItsEnd) {
  // The field holds 3 * 79 - 1 = 236 cells when laid out afresh, a cell being kept back for each
  // row's edge and one for the cursor. Typing reaches the last cell at 240 bytes and redraws the
  // last 236, then does so again every fourth byte. The last redraw comes at byte 252, so 253
  // bytes show 237: two full rows and 77 on the bottom row, with the cursor in column 78.
  const int row = 20;  // three rows to the bottom
  const struct {
    const char* what;
    // Queues the case's input; a function, since some cases mix pasted and typed events.
    std::function<void(TestConsole&)> enter;
    std::string text;
    std::vector<std::string> rows;  // rows 20 to 22
    std::pair<int, int> cursor;
    bool cut = false;
  } cases[] = {
      {"typed past the bottom",
       [](TestConsole& s) { s.Type(Times(250, "a") + "XYZ\r"); },
       Times(250, "a") + "XYZ",
       {Times(80, "a"), Times(80, "a"), Times(74, "a") + "XYZ"},
       {78, 22}},
      {"and Backspace brings the text before it back",
       [](TestConsole& s) { s.Type(Times(250, "a") + "XYZ" + Times(20, "\b") + "\r"); },
       Times(233, "a"),
       {Times(80, "a"), Times(80, "a"), Times(73, "a")},
       {74, 22}},
      {"a drop of many paths, drawn once",
       [](TestConsole& s) {
         std::string drop;
         for (int i = 0; i < 40; ++i)
           drop += "C:\\Fonts\\Font" + std::to_string(100 + i) + ".ttf\n";
         Paste(s, drop);
         s.Type("\r");
       },
       "",  // checked below
       {},
       {0, 0}},
      {"Ctrl+P in the last cell scrolls nothing",
       [](TestConsole& s) { s.Type(Times(239, "a") + "\x10"); },
       Times(239, "a"),
       {Times(80, "a"), Times(80, "a"), Times(79, "a")},
       {80, 22}},
      {"a paste the console cut",
       [](TestConsole& s) {
         // All the bytes arrive and are kept, yet the line still counts as cut because the end
         // event says so.
         Paste(s, "E:\\a.ttf", true);
         s.Type("\r");
       },
       "E:\\a.ttf",
       {"E:\\a.ttf", "", ""},
       {9, 20},
       true},
  };
  for (const auto& c : cases) {
    TestConsole screen;
    screen.device().SetCursor({0, row - 1});
    c.enter(screen);
    const PathLine line = ReadPathLine(screen.console(), row);
    EXPECT_EQ(line.cut, c.cut) << c.what;
    // An empty list marks the drop, whose screen is checked only in part.
    if (c.rows.empty()) {
      // 40 paths of 20 bytes and their breaks: the end of the last path
      // stands before the cursor on the bottom row.
      EXPECT_EQ(line.text.size(), 40u * 21);
      EXPECT_EQ(std::count(line.text.begin(), line.text.end(), kPathBreak), 40) << c.what;
      // Row 21 counted from 0 is the bottom row, 22. The 236 cells shown leave 76 for it, ample
      // for the last path and its break, 21 bytes.
      const std::string bottom = screen.device().Row(21);
      EXPECT_NE(bottom.find("Font139.ttf"), std::string::npos) << c.what << ": " << bottom;
      EXPECT_EQ(screen.Cursor().second, 22) << c.what;
      continue;
    }
    EXPECT_EQ(line.text, c.text) << c.what;
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(screen.device().Row(row - 1 + i), c.rows[static_cast<size_t>(i)])
          << c.what << ", row " << row + i;
    }
    EXPECT_EQ(screen.Cursor(), c.cursor) << c.what;
  }
}

// The limit is 1048576 bytes. One byte less is pasted first, then a two-byte character that would
// make 1048577: it is refused whole, so the last free byte stays unused and the line is reported
// as cut.
TEST(PathLineEditor, ALineHoldsAMegabyteAndNoMore) {
  TestConsole screen;
  screen.device().SetCursor({0, 6});
  const std::string most(kMostEnteredBytes - 1, 'x');
  Paste(screen, most + kZi);  // the character that does not fit is not half stored
  screen.Type("\r");
  const PathLine line = ReadPathLine(screen.console(), 7);
  EXPECT_TRUE(line.cut);
  EXPECT_EQ(line.text, most);
}

}  // namespace
}  // namespace glyphdesk
