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

FontTable& table = state::font_table;
ColumnWidths& widths = state::font_table.widths;
using testing::DirLine;
using testing::FileLine;
using testing::Listing;
using testing::WorkedEntries;

struct ListingParserTest : ::testing::Test {
  void SetUp() override { state::font_table = FontTable(); }

  /// Parses `text` as the listing file and returns the line the parse left
  /// the file at (what the next read gives).
  std::string Parse(const std::string& text, Report report = Report::kPlain) {
    dir.Write("tmp.txt", text);
    TextFile file;
    file.Reset("tmp.txt");
    ParseListing(file, report);
    std::string next(file.ReadLine().View());
    file.Close();
    return next;
  }
  std::vector<int32_t> Widths() const {
    return {widths.code, widths.name, widths.date, widths.size, widths.common_name};
  }

  testing::TempDir dir;
  testing::TestScreen screen;
};

TEST_F(ListingParserTest, TheWorkedListingFillsTwoRows) {
  Parse(Listing(WorkedEntries()), Report::kNumbered);
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table.Row(1).name, ShortText("simsun.ttc"));
  EXPECT_EQ(table.Row(1).date, ShortText("2004-08-04"));
  EXPECT_EQ(table.Row(1).size, ShortText("10512288"));
  EXPECT_EQ(table.Row(1).known_font, 75);
  EXPECT_EQ(table.Row(2).name, ShortText("My Font.ttf")) << "spaces in a name are kept";
  EXPECT_EQ(table.Row(2).date, ShortText("2006-11-02"));
  EXPECT_EQ(table.Row(2).size, ShortText("12345"));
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
    Parse(Listing(WorkedEntries(c.name)));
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

TEST_F(ListingParserTest, DirectoriesAndTheWorkFileAreDroppedWhereverTheirMarksStand) {
  Parse(Listing({
      DirLine("2008-04-14", "Fonts2"),
      FileLine("2008-04-14", "TMP.TXT.TTF", 100),
      FileLine("2008-04-14", "my tmp.txt copy.ttf", 100),
      FileLine("2008-04-14", "Tmp.Txt", 0),
      FileLine("2008-04-14", "old <dir> list.fon", 100),
      FileLine("2008-04-14", "tmptxt.ttf", 200),
      FileLine("2008-04-14", "tmp.tx", 300),
  }));
  ASSERT_EQ(table.count, 2);
  EXPECT_EQ(table.Row(1).name, ShortText("tmptxt.ttf"));
  EXPECT_EQ(table.Row(2).name, ShortText("tmp.tx"));
}

TEST_F(ListingParserTest, SeparatorsAreLeftOutOfTheSize) {
  Parse(Listing({FileLine("2008-04-14", "big.ttc", 1234567890), FileLine("2008-04-14", "a", 7)}));
  EXPECT_EQ(table.Row(1).size, ShortText("1234567890"));
  EXPECT_EQ(table.Row(2).size, ShortText("7"));
  EXPECT_EQ(widths.size, 10);
}

TEST_F(ListingParserTest, AnotherListingReplacesTheRowsAndTheirCatalogueRows) {
  Parse(Listing({FileLine("2008-04-14", "ARIAL.TTF", 1), FileLine("2008-04-14", "b.ttf", 2),
                 FileLine("2008-04-14", "c.ttf", 3)}),
        Report::kNumbered);
  ASSERT_EQ(table.Row(1).known_font, 7);
  Parse(Listing({FileLine("2008-04-14", "z.ttf", 9)}));
  EXPECT_EQ(table.count, 1);
  EXPECT_EQ(table.Row(1).name, ShortText("z.ttf"));
  EXPECT_EQ(table.Row(1).known_font, 0);
  EXPECT_FALSE(table.any_known);
  EXPECT_EQ(widths.common_name, 8);
  EXPECT_EQ(table.Row(3).name, ShortText("c.ttf")) << "rows above the count are not cleared";
}

TEST_F(ListingParserTest, TheRowMarksOutliveAListingAndRowsNewToTheTableStartUnmarked) {
  Parse(Listing({FileLine("2008-04-14", "a.ttf", 1)}));
  table.Row(1).handled = true;
  Parse(Listing({FileLine("2008-04-14", "x.ttf", 1), FileLine("2008-04-14", "y.ttf", 2)}));
  ASSERT_EQ(table.count, 2);
  EXPECT_TRUE(table.Row(1).handled) << "the delete and restore screens clear the marks";
  EXPECT_FALSE(table.Row(2).handled);
}

TEST_F(ListingParserTest, TheEntriesEndAtTheSummaryAnEmptyLineOrTheEndOfTheFile) {
  const std::string heading = testing::ListingHeading();
  const std::string entry = FileLine("2008-04-14", "a.ttf", 1) + "\r\n";
  struct Case {
    const char* what;
    std::string text;
    int32_t rows;
    std::string next_line;
  } cases[] = {
      {"summary", heading + entry + "  summary\r\n" + entry, 1, FileLine("2008-04-14", "a.ttf", 1)},
      {"empty line", heading + entry + "\r\n" + entry, 1, FileLine("2008-04-14", "a.ttf", 1)},
      {"end of file", heading + entry + entry, 2, ""},
      {"last line without line end", heading + entry + entry.substr(0, entry.size() - 2), 2, ""},
      {"only part of the heading", " Volume\r\n\r\n", 0, ""},
      {"empty file", "", 0, ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Parse(c.text), c.next_line) << c.what;
    EXPECT_EQ(table.count, c.rows) << c.what;
  }
}

TEST_F(ListingParserTest, EntriesPastTheThousandthAreReadAndDropped) {
  std::vector<std::string> entries;
  for (int i = 1; i <= 1005; ++i) {
    const std::string name = i <= 1000 ? "f" + std::to_string(i) + ".ttf"
                                       : "a much longer name past the table " + std::to_string(i);
    entries.push_back(FileLine("2008-04-14", i == 1003 ? "ARIAL.TTF" : name, 1));
  }
  std::string text = testing::ListingHeading();
  for (const std::string& entry : entries) text += entry + "\r\n";
  EXPECT_EQ(Parse(text + " summary\r\nafter the summary", Report::kNumbered), "after the summary")
      << "the entries are read up to the summary";
  EXPECT_EQ(table.count, 1000);
  EXPECT_EQ(table.Row(1000).name, ShortText("f1000.ttf"));
  EXPECT_EQ(widths.name, 10) << "dropped entries widen nothing";
  EXPECT_FALSE(table.any_known) << "nor do they match the catalogue";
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
