#include "platform/posix/terminal_screen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyphdesk::platform::posix {
namespace {

std::vector<TerminalCell> CellsOf(std::string_view bytes, int width, uint8_t attribute = 0x07) {
  std::vector<TerminalCell> cells(width);
  for (size_t i = 0; i < bytes.size() && i < cells.size(); ++i) cells[i] = {bytes[i], attribute};
  return cells;
}

TEST(TerminalScreen, ShowsEachRowAsUtf8WithTwoCellsPerGbkCharacter) {
  struct Row {
    std::string gbk;
    std::string shown;
  };
  const std::vector<Row> rows = {
      {"\xd6\xd0\xce\xc4", "中文"},
      {"\xa2\xd9x\xa1\xb0y", "①x“y"},
      {"1.\xcc\xed\xbc\xd3  ", "1.添加"},  // trailing blanks cut
      {"a\x81 b", "a? b"},                 // a lead byte with no trail byte
      {"\x81\x7f", "?⌂"},                  // 0x7F is no trail byte
      {"\xaa\xa1z", "??z"},                // a well-formed pair that names nothing
      {"\x80\xff", "€?"},                  // single bytes of code page 936
      {"\x09\x10\x07", "○►•"},             // control bytes as PC glyphs
      {std::string(79, 'x') + "\xd6", std::string(79, 'x') + "?"},  // cut at the edge
  };
  for (const Row& row : rows) {
    const std::vector<TerminalCell> cells = CellsOf(row.gbk, 80);
    EXPECT_EQ(RowText(cells.data(), 80), row.shown) << testing::PrintToString(row.gbk);
  }
}

TEST(TerminalScreen, PlacesEveryGlyphAtItsOwnCellAndCoversEachCellOnce) {
  std::vector<TerminalCell> cells = CellsOf(
      "\xd6\xd0"
      "a\xa2\xd9\xaa\xa1",
      8);
  cells[0].attribute = 0x1F;
  cells[1].attribute = 0x07;
  const std::vector<Glyph> glyphs = RowGlyphs(cells.data(), 8);
  const std::vector<Glyph> expected = {
      {0, 2, "中", 0x1F}, {2, 1, "a", 0x07}, {3, 2, "①", 0x07},
      {5, 1, "?", 0x07},  {6, 1, "?", 0x07}, {7, 1, " ", 0x07},
  };
  EXPECT_EQ(glyphs, expected);
}

TEST(TerminalScreen, LogsRowsCursorAndSeparator) {
  std::vector<TerminalCell> cells = CellsOf("ab  ", 4);
  const std::vector<TerminalCell> second = CellsOf("\xd6\xd0", 4);
  cells.insert(cells.end(), second.begin(), second.end());
  const std::vector<TerminalCell> third = CellsOf("", 4);
  cells.insert(cells.end(), third.begin(), third.end());
  EXPECT_EQ(ScreenLogEntry(cells, 4, CellPos{2, 1}), "ab\n中\n\ncursor: 3,2\n----\n");
}

TEST(TerminalScreen, MapsWindowsColoursToTheAnsiOrder) {
  // Windows: blue 1, green 2, red 4, intensity 8. ANSI: red 1, green 2, blue 4.
  const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 0, 4, 2, 6, 1, 5, 3, 7};
  for (int colour = 0; colour < 16; ++colour) {
    EXPECT_EQ(AnsiColour(colour), expected[colour]) << "Windows colour " << colour;
  }
}

}  // namespace
}  // namespace glyphdesk::platform::posix
