// The console layer over the real Win32 console: what it writes is read back
// from the screen buffer, keys are put into the console's input buffer.
#include "platform/win32/win32_console.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/path_line_editor.h"
#include "support/console_cases.h"
#include "win32/test_console.h"

namespace glyphdesk::platform::win32::testing {
namespace {

using Screen = Win32ConsoleTest;

TEST_F(Screen, StartUpColoursGiveBrightWhiteOnBlackAndLeaveTheConsoleDefault) {
  EXPECT_EQ(con().attribute(), kStartAttribute) << "taken from the console";
  con().HighVideo();
  con().TextColor(15);
  con().TextBackground(0);
  EXPECT_EQ(con().attribute(), 0x0F);
  con().Write("x");
  con().ClrScr();
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(AttributeAt(1, 1), 0x0F);
  EXPECT_EQ(AttributeAt(80, 22), 0x0F);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  con().Write("A");
  EXPECT_EQ(Row(1), "A");
  EXPECT_EQ(AttributeAt(1, 1), 0x0F);
  // Text of other programs in this console keeps the console's colours.
  CONSOLE_SCREEN_BUFFER_INFO info;
  GetConsoleScreenBufferInfo(output(), &info);
  EXPECT_EQ(info.wAttributes & 0xFF, kStartAttribute);
}

TEST_F(Screen, PlaceCursorIgnoresPositionsOutsideTheWindow) {
  con().GotoXY(10, 5);
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 23}}) {
    con().GotoXY(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    EXPECT_EQ(Cursor(), std::make_pair(10, 5)) << column << "," << row;
  }
  con().GotoXY(80, 22);
  EXPECT_EQ(Cursor(), std::make_pair(80, 22));
}

TEST_F(Screen, ControlBytesMoveTheCursor) {
  for (const glyphdesk::testing::ControlByteCase& c : glyphdesk::testing::ControlByteCases()) {
    con().ClrScr();
    con().Write(c.bytes);
    EXPECT_EQ(Cursor(), c.cursor) << c.what;
    EXPECT_EQ(Row(1), c.row1) << c.what;
    EXPECT_EQ(Row(2), c.row2) << c.what;
  }
}

TEST_F(Screen, WriteLnOnTheLastRowScrollsTheWindow) {
  con().TextColor(0x0A);
  con().ClrScr();
  con().WriteLn("first");
  con().WriteLn("second");
  con().GotoXY(1, 22);
  con().WriteLn("last");
  EXPECT_EQ(Row(1), "second");
  EXPECT_EQ(Row(21), "last");
  EXPECT_EQ(Row(22), "");
  EXPECT_EQ(AttributeAt(1, 22), con().attribute()) << "the new row is blank in the current colours";
  EXPECT_EQ(Cursor(), std::make_pair(1, 22));
}

TEST_F(Screen, ALongLineStillAdvancesExactlyOneRow) {
  con().WriteLn(std::string(100, 'x'));
  EXPECT_EQ(Cursor(), std::make_pair(1, 2));
  EXPECT_EQ(Row(1), std::string(80, 'x'));
  con().ClrScr();
  con().Write(std::string(85, 'y'));
  EXPECT_EQ(Cursor(), std::make_pair(1, 1)) << "the console refuses a column beyond the edge";
}

TEST_F(Screen, WritesStartWhereTheConsoleCursorStands) {
  // A command that the runner started moved the cursor.
  SetConsoleCursorPosition(output(), COORD{5, 3});
  con().Write("here");
  EXPECT_EQ(Row(4), "     here");
  EXPECT_EQ(Cursor(), std::make_pair(10, 4));
}

TEST_F(Screen, TextIsWrittenUnderCodePage936AndTheConsoleCodePageIsKept) {
  ASSERT_TRUE(SetConsoleOutputCP(437));
  con().Write("\xD6\xD0\xCE\xC4");  // 中文
  EXPECT_EQ(GetConsoleOutputCP(), 437u);
  WCHAR cells[2] = {};
  DWORD read = 0;
  ReadConsoleOutputCharacterW(output(), cells, 2, COORD{0, 0}, &read);
  EXPECT_EQ(cells[0], 0x4E2D);
  // Wine keeps a character in one cell; Windows gives it two of the same.
  EXPECT_TRUE(cells[1] == 0x6587 || cells[1] == 0x4E2D) << std::hex << int{cells[1]};
}

// Every case ends with a stroke of "z", so that a decoder that drops too much
// shows as a wrong list instead of a read that waits for ever.
struct KeyCase {
  const char* what;
  std::vector<INPUT_RECORD> records;
  std::vector<int> reads;  // without the final "z"
};

constexpr DWORD kLeftAlt = LEFT_ALT_PRESSED;
constexpr DWORD kNumLock = NUMLOCK_ON;

TEST_F(Screen, KeyEventsBecomeKeyCodes) {
  const INPUT_RECORD alt_down = KeyRecord(true, VK_MENU, 56, 0, kLeftAlt);
  const INPUT_RECORD focus = [] {
    INPUT_RECORD record{};
    record.EventType = FOCUS_EVENT;
    record.Event.FocusEvent.bSetFocus = TRUE;
    return record;
  }();
  const KeyCase cases[] = {
      {"F2", Stroke(VK_F2, 60, 0), {0, 60}},
      {"keypad Enter", Stroke(VK_RETURN, 28, '\r', ENHANCED_KEY), {0, 28}},
      {"main Enter", Stroke(VK_RETURN, 28, '\r'), {13}},
      {"a digit", Stroke('7', 8, '7'), {'7'}},
      {"Backspace", Stroke(VK_BACK, 14, '\b'), {8}},
      {"Ctrl+P", Stroke('P', 25, 0x10, LEFT_CTRL_PRESSED), {16}},
      {"Shift+Tab", Stroke(VK_TAB, 15, '\t', SHIFT_PRESSED), {0, 15}},
      {"left Alt+Q", Stroke('Q', 16, 'q', kLeftAlt), {0, 16}},
      {"cursor Up", Stroke(VK_UP, 72, 0, ENHANCED_KEY), {0, 72}},
      {"Shift alone",
       {KeyRecord(true, VK_SHIFT, 42, 0, SHIFT_PRESSED), KeyRecord(false, VK_SHIFT, 42, 0)},
       {}},
      {"a release alone", {KeyRecord(false, 'A', 30, 'a')}, {}},
      {"a focus event", {focus}, {}},
      {"a key the console could not name", Stroke(0, 0, 0), {}},
      {"Alt with keypad 6 and 5, Alt released",
       std::vector{alt_down} + Stroke(VK_NUMPAD6, 77, 0, kLeftAlt | kNumLock) +
           Stroke(VK_NUMPAD5, 76, 0, kLeftAlt | kNumLock) +
           std::vector{KeyRecord(false, VK_MENU, 56, 'A', kNumLock)},
       {65}},
      {"Alt with keypad 0 alone",
       std::vector{alt_down} + Stroke(VK_NUMPAD0, 82, 0, kLeftAlt | kNumLock) +
           std::vector{KeyRecord(false, VK_MENU, 56, 0, kNumLock)},
       {}},
  };
  for (const KeyCase& c : cases) {
    Inject(c.records + Stroke('Z', 44, 'z'));
    std::vector<int> reads;
    for (int key = -1; key != 'z' && reads.size() < 8;) {
      key = con().ReadKey();
      if (key != 'z') reads.push_back(key);
    }
    EXPECT_EQ(reads, c.reads) << c.what;
    EXPECT_EQ(PendingInput(), 1u) << c.what << ": only the release of z is left";
    FlushConsoleInputBuffer(input());
  }
}

/// A press and a release of a character as an input method or a paste
/// delivers it, with no key code.
std::vector<INPUT_RECORD> WideStroke(wchar_t ch) {
  std::vector<INPUT_RECORD> records = Stroke(0, 0, 0);
  for (INPUT_RECORD& record : records) record.Event.KeyEvent.uChar.UnicodeChar = ch;
  return records;
}

// A character from an input method or a paste arrives as one UTF-16 event.
TEST_F(Screen, ACharacterOfTwoBytesGivesTwoReads) {
  const std::vector<INPUT_RECORD> records = WideStroke(L'\x4E2D') +  // 中
                                            WideStroke(L'\x0E01') +  // a Thai letter: no GBK form
                                            WideStroke(L'z');
  DWORD written = 0;
  ASSERT_TRUE(
      WriteConsoleInputW(input(), records.data(), static_cast<DWORD>(records.size()), &written));
  EXPECT_EQ(con().ReadKey(), 0xD6);
  EXPECT_EQ(con().ReadKey(), 0xD0);
  EXPECT_EQ(con().ReadKey(), 'z') << "the character with no GBK form is no key";
}

// The line editor takes the same characters from the Win32 console as from a
// terminal: one exact GBK form, or a mark that the line holds none.
TEST_F(Screen, TheLineHoldsExactFormsOrIsMarked) {
  const struct {
    const char* what;
    std::wstring typed;
    std::string text;
    std::string row;  // not looked at when empty
    bool inexact;
  } cases[] = {
      {"the euro sign then Enter", L"a\x20AC\r", "a\x80", "a\x80", false},
      // Wine keeps a character in one cell and reads the next back as a
      // blank: the row is not compared.
      {"Chinese", L"\x96C5.ttf\r", "\xD1\xC5.ttf", "", false},
      {"an emoji, two halves, one mark", L"a\xD83D\xDE00.ttf\r", "a.ttf", "a?.ttf", true},
      {"a Thai letter", L"a\x0E01\r", "a", "a?", true},
  };
  for (const auto& c : cases) {
    std::vector<INPUT_RECORD> records;
    for (const wchar_t ch : c.typed) {
      records = records + (ch == L'\r' ? Stroke(VK_RETURN, 28, '\r') : WideStroke(ch));
    }
    DWORD written = 0;
    ASSERT_TRUE(
        WriteConsoleInputW(input(), records.data(), static_cast<DWORD>(records.size()), &written));
    SetConsoleCursorPosition(output(), COORD{0, 6});
    const PathLine line = ReadPathLine(con(), 7);
    EXPECT_FALSE(line.abandoned) << c.what;
    EXPECT_EQ(line.text, c.text) << c.what;
    EXPECT_EQ(line.inexact, c.inexact) << c.what;
    if (!c.row.empty()) {
      EXPECT_EQ(Row(7), c.row) << c.what;
    }
    FlushConsoleInputBuffer(input());
    con().ClrScr();
  }
}

TEST_F(Screen, AnAltNumberEndsOnTheReleaseOfAltWhateverCharacterItCarries) {
  std::vector<INPUT_RECORD> records = std::vector{KeyRecord(true, VK_MENU, 56, 0, kLeftAlt)} +
                                      Stroke(VK_NUMPAD2, 80, 0, kLeftAlt | kNumLock) +
                                      Stroke(VK_NUMPAD3, 81, 0, kLeftAlt | kNumLock) +
                                      Stroke(VK_NUMPAD3, 81, 0, kLeftAlt | kNumLock) +
                                      std::vector{KeyRecord(false, VK_MENU, 56, 0, kNumLock)} +
                                      Stroke('Z', 44, 'z');
  // The console's character for 233, here one with no GBK form.
  records[7].Event.KeyEvent.uChar.UnicodeChar = L'\x0E01';
  DWORD written = 0;
  ASSERT_TRUE(
      WriteConsoleInputW(input(), records.data(), static_cast<DWORD>(records.size()), &written));
  EXPECT_EQ(con().ReadKey(), 233);
  EXPECT_EQ(con().ReadKey(), 'z');
}

TEST_F(Screen, AHeldKeyRepeatsAsOftenAsTheConsoleCounted) {
  std::vector<INPUT_RECORD> records = Stroke('X', 45, 'x');
  records[0].Event.KeyEvent.wRepeatCount = 3;
  Inject(records + Stroke('Z', 44, 'z'));
  std::string reads;
  for (int key = 0; key != 'z' && reads.size() < 8;)
    reads += static_cast<char>(key = con().ReadKey());
  EXPECT_EQ(reads, "xxxz");
}

}  // namespace
}  // namespace glyphdesk::platform::win32::testing
