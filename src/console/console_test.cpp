#include "console/console.h"

#include <gtest/gtest.h>

#include "support/console_cases.h"
#include "support/virtual_console.h"

namespace glyphdesk {
namespace {

using platform::VirtualConsole;

struct ConsoleFixture : ::testing::Test {
  VirtualConsole device{80, 22, 0x1E};  // yellow on blue at program start
  Console con{device};
  std::pair<int, int> Cursor() const { return {device.cursor().x + 1, device.cursor().y + 1}; }
};

TEST_F(ConsoleFixture, StartUpColoursGiveBrightWhiteOnBlack) {
  con.HighVideo();
  con.TextColor(15);
  con.TextBackground(0);
  EXPECT_EQ(con.attribute(), 0x0F);
  con.Write("x");
  con.ClrScr();
  EXPECT_EQ(device.Text(), "");
  EXPECT_EQ(device.AttributeAt(0, 0), 0x0F);
  EXPECT_EQ(device.AttributeAt(79, 21), 0x0F);
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
  con.Write("A");
  EXPECT_EQ(device.AttributeAt(0, 0), 0x0F);
}

TEST_F(ConsoleFixture, ColourOperationsKeepTheOtherBits) {
  struct Case {
    uint8_t before;
    char op;  // 't' text colour, 'b' background, 'h' high intensity
    uint8_t argument, after;
  } cases[] = {
      {0x1E, 't', 0x02, 0x12}, {0x1E, 't', 0xFF, 0x9F}, {0x1E, 'b', 0x04, 0x4E},
      {0x1E, 'b', 0x0F, 0x7E}, {0x17, 'h', 0, 0x1F},    {0x9F, 'b', 0, 0x8F},
  };
  for (const Case& c : cases) {
    VirtualConsole d(80, 22, c.before);
    Console layer(d);
    if (c.op == 't') layer.TextColor(c.argument);
    if (c.op == 'b') layer.TextBackground(c.argument);
    if (c.op == 'h') layer.HighVideo();
    EXPECT_EQ(layer.attribute(), c.after) << c.op << int{c.before};
  }
}

TEST_F(ConsoleFixture, PlaceCursorIgnoresPositionsOutsideTheWindow) {
  con.GotoXY(10, 5);
  for (auto [column, row] : {std::pair{0, 5}, {81, 5}, {10, 0}, {10, 23}}) {
    con.GotoXY(static_cast<uint8_t>(column), static_cast<uint8_t>(row));
    EXPECT_EQ(Cursor(), std::make_pair(10, 5)) << column << "," << row;
  }
  con.GotoXY(80, 22);
  EXPECT_EQ(Cursor(), std::make_pair(80, 22));
}

TEST_F(ConsoleFixture, ControlBytesMoveTheCursor) {
  for (const testing::ControlByteCase& c : testing::ControlByteCases()) {
    VirtualConsole d;
    Console layer(d);
    layer.Write(c.bytes);
    EXPECT_EQ(std::make_pair(d.cursor().x + 1, d.cursor().y + 1), c.cursor) << c.what;
    EXPECT_EQ(d.Row(0), c.row1) << c.what;
    EXPECT_EQ(d.Row(1), c.row2) << c.what;
  }
}

TEST_F(ConsoleFixture, WriteLnOnTheLastRowScrollsTheWindow) {
  con.GotoXY(1, 1);
  con.WriteLn("first");
  con.WriteLn("second");
  con.GotoXY(1, 22);
  con.WriteLn("last");
  EXPECT_EQ(device.Row(0), "second");
  EXPECT_EQ(device.Row(20), "last");
  EXPECT_EQ(device.Row(21), "");
  EXPECT_EQ(device.AttributeAt(0, 21), 0x1E);
  EXPECT_EQ(Cursor(), std::make_pair(1, 22));
}

TEST_F(ConsoleFixture, ALongLineStillAdvancesExactlyOneRow) {
  con.WriteLn(std::string(100, 'x'));
  EXPECT_EQ(Cursor(), std::make_pair(1, 2));
  con.ClrScr();
  con.Write(std::string(85, 'y'));
  EXPECT_EQ(Cursor(), std::make_pair(1, 1)) << "a column beyond the edge is refused";
}

TEST(ConsoleWindowTest, TheLayerFollowsAWindowResizedAfterItWasMade) {
  VirtualConsole device(120, 30);
  Console con(device);
  device.Resize(80, 22);  // what "MODE con: COLS=80 LINES=22" does at start-up
  con.ClrScr();
  con.GotoXY(1, 22);
  con.WriteLn("last");
  EXPECT_EQ(device.Row(20), "last") << "the bottom row of the new window scrolls";
  EXPECT_EQ(device.cursor(), (platform::CellPos{0, 21}));
  con.GotoXY(100, 5);
  EXPECT_EQ(device.cursor(), (platform::CellPos{0, 21})) << "column 100 is outside the window";
}

TEST_F(ConsoleFixture, WritesStartWhereTheConsoleCursorStands) {
  // Another program (a command the runner started) moved the cursor.
  device.SetCursor({5, 3});
  con.Write("here");
  EXPECT_EQ(device.Row(3), "     here");
}

TEST_F(ConsoleFixture, EveryWriteHappensUnderCodePage936AndRestoresTheOldOne) {
  device.SetOutputCodePage(1252);
  con.Write("a\r\nb");
  for (unsigned page : device.write_code_pages()) EXPECT_EQ(page, 936u);
  EXPECT_EQ(device.OutputCodePage(), 1252u);
}

TEST_F(ConsoleFixture, NumbersAreWrittenInDecimal) {
  con.Write(int32_t{-42});
  con.Write(int64_t{7});
  EXPECT_EQ(device.Row(0), "-427");
}

}  // namespace
}  // namespace glyphdesk
