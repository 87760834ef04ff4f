#include "inventory/listing_parser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/font_table.h"
#include "inventory/listing_fixture.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

using testing::DirLine;
using testing::FileLine;
using testing::Listing;
using testing::TwoFontEntries;

struct ListingParserTest : ::testing::Test {
  /// Parses `text` as the listing file and returns the line the parse left
  /// the file at (what the next read gives).
  std::string Parse(const std::string& text, Report report = Report::kPlain) {
    dir.Write("tmp.txt", text);
    TextFile file;
    file.Reset("tmp.txt");
    whole = ParseListing(file, report, table);
    std::string next(file.ReadLine().View());
    file.Close();
    return next;
  }
  std::vector<int32_t> Widths() const {
    return {widths.code, widths.name, widths.date, widths.size, widths.common_name};
  }

  testing::TempDir dir;
  testing::TestScreen screen;
  bool whole = false;  // what the last parse gave
  FontTable table;     // what the parses fill
  ColumnWidths& widths = table.widths;
};

TEST_F(ListingParserTest, AListingOfTwoFontsFillsTwoRows) {
  Parse(Listing(TwoFontEntries()), Report::kNumbered);
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table.Row(1).name, std::string("simsun.ttc"));
  EXPECT_EQ(table.Row(1).date.View(), "2004-08-04");
  EXPECT_EQ(table.Row(1).size, "10512288");
  EXPECT_EQ(table.Row(1).known_font, 75);
  EXPECT_EQ(table.Row(2).name, std::string("My Font.ttf")) << "spaces in a name are kept";
  EXPECT_EQ(table.Row(2).date.View(), "2006-11-02");
  EXPECT_EQ(table.Row(2).size, "12345");
  EXPECT_EQ(table.Row(2).known_font, 0);
  EXPECT_TRUE(table.any_known);
  EXPECT_EQ(Widths(), (std::vector<int32_t>{4, 11, 12, 8, 16}));
}

TEST_F(ListingParserTest, TheCatalogueRowFollowsTheLetterCase) {
  struct Case {
    const char* name;
    int32_t same;
    int32_t common_name_width;
  } cases[] = {{"simsun.ttc", 75, 16}, {"SIMSUN.TTC", 76, 13}, {"Simsun.ttc", 0, 8}};
  for (const Case& c : cases) {
    Parse(Listing(TwoFontEntries(c.name)));
    EXPECT_EQ(table.Row(1).known_font, c.same) << c.name;
    EXPECT_EQ(widths.common_name, c.common_name_width) << c.name;
  }
}

TEST_F(ListingParserTest, AListingWithoutFilesKeepsTheStartingWidths) {
  widths.code = 7;
  Parse(Listing({DirLine("2008-04-14", "."), DirLine("2008-04-14", ".."),
                 FileLine("2008-04-14", "tmp.txt", 0)}));
  EXPECT_EQ(table.count, 0);
  EXPECT_FALSE(table.any_known);
  EXPECT_EQ(Widths(), (std::vector<int32_t>{7, 10, 12, 8, 8}))
      << "a listing that is not numbered leaves the code width as it was";
}

TEST_F(ListingParserTest, OnlyFoldersAndTheWorkFileByItsWholeNameAreLeftOut) {
  Parse(Listing({
      DirLine("2008-04-14", "Fonts2"),
      FileLine("2008-04-14", "TMP.TXT.TTF", 100),
      FileLine("2008-04-14", "my tmp.txt copy.ttf", 100),
      FileLine("2008-04-14", "Tmp.Txt", 0),
      FileLine("2008-04-14", "old <dir> list.fon", 100),
      FileLine("2008-04-14", "tmp.txt.ttf", 200),
      FileLine("2008-04-14", "<DIR>", 300),
      DirLine("2008-04-14", "tmp.txt"),
  }));
  std::vector<std::string> names;
  for (int32_t code = 1; code <= table.count; ++code) names.emplace_back(table.Row(code).name);
  EXPECT_EQ(names, (std::vector<std::string>{"TMP.TXT.TTF", "my tmp.txt copy.ttf",
                                             "old <dir> list.fon", "tmp.txt.ttf", "<DIR>"}));
}

TEST_F(ListingParserTest, ANameLongerThanAShortTextIsKeptWholeAndWidensItsColumn) {
  // Chinese characters across byte 255 of the line, where lines used to be cut.
  const std::string name = std::string(213, 'a') + testing::GbkOf("宋体宋体宋体宋体.ttf");
  const std::string line = FileLine("2008-04-14", name, 1);
  ASSERT_EQ(name.size(), 233u);
  ASSERT_GT(line.size(), 255u);
  ASSERT_GE(static_cast<unsigned char>(line[254]), 0x80) << "the old cut fell inside a character";
  Parse(Listing({line, FileLine("2008-04-14", name + "x", 1)}));
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table.Row(1).name, name);
  EXPECT_EQ(table.Row(2).name, name + "x") << "two long names stay two rows";
  EXPECT_EQ(widths.name, 234);
}

TEST_F(ListingParserTest, SeparatorsAreLeftOutOfTheSize) {
  Parse(Listing({FileLine("2008-04-14", "big.ttc", 1234567890), FileLine("2008-04-14", "a", 7)}));
  EXPECT_EQ(table.Row(1).size, "1234567890");
  EXPECT_EQ(table.Row(2).size, "7");
  EXPECT_EQ(widths.size, 10);
}

TEST_F(ListingParserTest, AnotherListingReplacesTheRowsAndTheirCatalogueRows) {
  Parse(Listing({FileLine("2008-04-14", "ARIAL.TTF", 1), FileLine("2008-04-14", "b.ttf", 2),
                 FileLine("2008-04-14", "c.ttf", 3)}),
        Report::kNumbered);
  ASSERT_EQ(table.Row(1).known_font, 7);
  Parse(Listing({FileLine("2008-04-14", "z.ttf", 9)}));
  EXPECT_EQ(table.count, 1);
  EXPECT_EQ(table.Row(1).name, std::string("z.ttf"));
  EXPECT_EQ(table.Row(1).known_font, 0);
  EXPECT_FALSE(table.any_known);
  EXPECT_EQ(widths.common_name, 8);
  EXPECT_EQ(table.Row(3).name, std::string("c.ttf")) << "rows above the count are not cleared";
}

TEST_F(ListingParserTest, TheRowMarksOutliveAListingAndRowsNewToTheTableStartUnmarked) {
  Parse(Listing({FileLine("2008-04-14", "a.ttf", 1)}));
  table.MarkHandled(1);
  Parse(Listing({FileLine("2008-04-14", "x.ttf", 1), FileLine("2008-04-14", "y.ttf", 2)}));
  ASSERT_EQ(table.count, 2);
  EXPECT_TRUE(table.Row(1).handled) << "the delete and restore screens clear the marks";
  EXPECT_FALSE(table.Row(2).handled);
}

TEST_F(ListingParserTest, AWholeListingEndsAtItsSummaryAndACutOneIsNotWhole) {
  const std::string heading = testing::ListingHeading();
  const std::string entry = FileLine("2008-04-14", "a.ttf", 1) + "\r\n";
  const std::string summary = testing::GbkOf("               1 个文件              1 字节\r\n");
  struct Case {
    const char* what;
    std::string text;
    int32_t rows;
    bool whole;
    std::string next_line;
  } cases[] = {
      {"summary", heading + entry + summary + entry, 1, true, FileLine("2008-04-14", "a.ttf", 1)},
      {"an empty line is passed over", heading + entry + "\r\n" + entry + summary, 2, true, ""},
      {"end of file before the summary", heading + entry + entry, 2, false, ""},
      {"last line without line end", heading + entry + entry.substr(0, entry.size() - 2), 2, false,
       ""},
      {"the heading alone: no such folder", heading, 0, true, ""},
      {"only part of the heading", " Volume\r\n\r\n", 0, true, ""},
      {"empty file", "", 0, false, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text), c.next_line) << c.what;
    EXPECT_EQ(table.count, c.rows) << c.what;
    EXPECT_EQ(whole, c.whole) << c.what;
  }
}

TEST_F(ListingParserTest, EveryEntryIsARowHoweverManyThereAre) {
  std::vector<std::string> entries;
  for (int i = 1; i <= 1500; ++i) {
    entries.push_back(
        FileLine("2008-04-14", i == 1403 ? "ARIAL.TTF" : "f" + std::to_string(i) + ".ttf", 1));
  }
  Parse(Listing(entries), Report::kNumbered);
  EXPECT_TRUE(whole);
  ASSERT_EQ(table.count, 1500);
  EXPECT_EQ(table.Row(1500).name, "f1500.ttf");
  EXPECT_EQ(table.Row(1403).known_font, 7) << "rows past 1000 match the catalogue";
  EXPECT_TRUE(table.any_known);
  EXPECT_EQ(widths.code, 4);
}

TEST_F(ListingParserTest, TheCodeWidthGrowsWithTheDigitsOfTheCount) {
  widths.code = 2;
  Parse(Listing({FileLine("2008-04-14", "a", 1)}));
  EXPECT_EQ(widths.code, 2) << "left as it was when not numbered, and 1 digit does not widen it";
  widths.code = 0;
  Parse(Listing({FileLine("2008-04-14", "a", 1), FileLine("2008-04-14", "b", 1)}));
  EXPECT_EQ(widths.code, 1);
}

}  // namespace
}  // namespace glyphdesk
