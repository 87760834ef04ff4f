#include "inventory/font_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/short_text.h"
#include "support/run_failure.h"

namespace glyphdesk {
namespace {

struct Expected {
  std::string name, date, size;
  int32_t known_font = 0;
  bool handled = false;
};

void ExpectRows(const FontTable& table, const std::vector<Expected>& rows, const char* when) {
  for (size_t i = 0; i < rows.size(); ++i) {
    const FontRow row = table.Row(static_cast<int32_t>(i + 1));
    ASSERT_EQ(row.name, rows[i].name) << when << ", row " << i + 1;
    EXPECT_EQ(table.Name(static_cast<int32_t>(i + 1)), rows[i].name) << when;
    EXPECT_EQ(row.date.View(), rows[i].date) << when << ", row " << i + 1;
    EXPECT_EQ(row.size, rows[i].size) << when << ", row " << i + 1;
    EXPECT_EQ(row.known_font, rows[i].known_font) << when << ", row " << i + 1;
    EXPECT_EQ(row.handled, rows[i].handled) << when << ", row " << i + 1;
  }
}

// Listings longer and shorter than each other, across the 1024 rows that
// share a text store and inside one: every row of the listing reads back as
// it was added, the rows past the count as the last listing that reached
// them left them, and the marks outlive the listings.
TEST(FontTableTest, RowsReadBackAfterListingsOfEveryLength) {
  FontTable table;
  std::vector<Expected> model;
  const int32_t lengths[] = {3000, 1500, 1024, 2049, 10, 10, 10, 1, 3000, 1025};
  int listing = 0;
  for (const int32_t length : lengths) {
    ++listing;
    table.count = 0;
    for (int32_t code = 1; code <= length; ++code) {
      Expected row;
      // Names of changing lengths, so that old and new texts do not line up.
      row.name = "listing " + std::to_string(listing) + " font " + std::to_string(code) +
                 std::string(static_cast<size_t>((code * listing) % 40), 'x') + ".ttf";
      row.date = std::to_string(1990 + listing) + "-0" + std::to_string(1 + code % 9) + "-" +
                 std::to_string(10 + code % 19);
      row.size = std::to_string(code * 7919ull * static_cast<unsigned>(listing));
      row.known_font = code % 5 == 0 ? 1 + code % 419 : 0;
      table.AddRow(row.name, row.date, row.size, row.known_font);
      if (static_cast<size_t>(code) > model.size()) {
        model.push_back(row);
      } else {
        row.handled = model[static_cast<size_t>(code - 1)].handled;
        model[static_cast<size_t>(code - 1)] = row;
      }
    }
    ASSERT_EQ(table.count, length);
    // Mark a few rows; a later listing leaves the marks alone.
    for (int32_t code = listing; code <= length; code += 997) {
      table.MarkHandled(code);
      model[static_cast<size_t>(code - 1)].handled = true;
    }
    ExpectRows(table, model, ("listing " + std::to_string(listing)).c_str());
  }
  table.ClearMarks();
  for (Expected& row : model) row.handled = false;
  ExpectRows(table, model, "marks cleared");
}

TEST(FontTableTest, TextsAreKeptWhole) {
  struct Case {
    std::string name, date, size;
  } cases[] = {
      {"a", "2008-04-14", "0"},
      {std::string(100000, 'n'), "1980-01-01", "18446744073709551615"},
      {"  leading spaces.ttf", "9999-12-31", std::string(40, '9')},
      {"\xcb\xce\xcc\xe5.ttf", "0001-10-09", "007"},
  };
  FontTable table;
  for (const Case& c : cases) table.AddRow(c.name, c.date, c.size, 0);
  for (int32_t code = 1; code <= table.count; ++code) {
    const Case& c = cases[code - 1];
    EXPECT_EQ(table.Row(code).name, c.name);
    EXPECT_EQ(table.Row(code).date.View(), c.date);
    EXPECT_EQ(table.Row(code).size, c.size);
  }
}

}  // namespace
}  // namespace glyphdesk

namespace glyphdesk {
namespace {

TEST(FontTableTest, ACodeOutsideTheRowsFailsNamingTheCode) {
  FontTable table;
  table.AddRow("a.ttf", "2008-04-14", "1", 0);
  table.AddRow("b.ttf", "2008-04-14", "2", 0);
  for (const int32_t code : {0, -1, 3}) {
    for (const RunFailure& failure : {testing::FailureOf([&] { table.Row(code); }),
                                      testing::FailureOf([&] { table.MarkHandled(code); })}) {
      EXPECT_EQ(failure.Number(), 87) << code;
      EXPECT_TRUE(failure.message.starts_with(Gbk(u8"字体表中没有编号为 ").Str() +
                                              std::to_string(code) + Gbk(u8" 的行：").Str()))
          << code;
    }
  }
}

}  // namespace
}  // namespace glyphdesk
