#include "standin/listing.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "standin/text.h"

namespace glyphdesk::standin {
namespace {

class ListingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* tz = std::getenv("TZ");
    saved_tz_ = tz ? tz : "";
    had_tz_ = tz != nullptr;
    setenv("TZ", "UTC", 1);
    tzset();
  }
  void TearDown() override {
    if (had_tz_) {
      setenv("TZ", saved_tz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

  static ListingEntry File(std::string name, uint64_t size, time_t seconds) {
    return {std::move(name), false, size, {seconds, 0}};
  }
  static ListingEntry Folder(std::string name, time_t seconds) {
    return {std::move(name), true, 0, {seconds, 0}};
  }

 private:
  std::string saved_tz_;
  bool had_tz_ = false;
};

constexpr time_t k2008_04_14_20_00 = 1208203200;

TEST_F(ListingTest, EntryLinesKeepTheirColumns) {
  const struct {
    ListingEntry entry;
    std::string line;
  } cases[] = {
      {Folder(".", k2008_04_14_20_00), "2008-04-14  20:00    <DIR>          ."},
      {File("simsun.ttc", 10512288, k2008_04_14_20_00),
       "2008-04-14  20:00        10,512,288 simsun.ttc"},
      {File("My Font.ttf", 12345, k2008_04_14_20_00 + 59),
       "2008-04-14  20:00            12,345 My Font.ttf"},
      {File("tmp.txt", 0, k2008_04_14_20_00), "2008-04-14  20:00                 0 tmp.txt"},
      {File("big.ttf", 1234567890123ull, 0), "1970-01-01  00:00 1,234,567,890,123 big.ttf"},
  };
  for (const auto& c : cases) {
    const std::string line = EntryLine(c.entry);
    EXPECT_EQ(line, c.line);
    EXPECT_EQ(line.size(), 36 + c.entry.name.size());  // the name from byte 37
  }
  EXPECT_EQ(EntryLine(Folder("x", 0)).substr(21, 5), "<DIR>");  // bytes 22 to 26
}

ListingEntries Listing(const std::vector<ListingEntry>& entries) {
  ListingEntries listing;
  for (const ListingEntry& entry : entries) listing.Add(entry);
  return listing;
}

std::vector<std::string> Names(const ListingEntries& entries) {
  std::vector<std::string> names;
  for (size_t i = 0; i < entries.size(); ++i) names.emplace_back(entries[i].name);
  return names;
}

TEST_F(ListingTest, HeadingAndSummaryLines) {
  EXPECT_EQ(
      HeadingLines({'C', 0x1234ABCD, "C:\\Windows\\Fonts"}),
      (std::vector<std::string>{Gbk(" 驱动器 C 中的卷没有标签。"), Gbk(" 卷的序列号是 1234-ABCD"),
                                "", Gbk(" C:\\Windows\\Fonts 的目录"), ""}));
  const std::vector<ListingEntry> entries = {Folder(".", 0), Folder("..", 0),
                                             File("a", 10512288, 0), File("b", 12345, 0),
                                             File("c", 0, 0)};
  EXPECT_EQ(SummaryLines(Listing(entries), 82923327488ull),
            (std::vector<std::string>{Gbk("               3 个文件     10,524,633 字节"),
                                      Gbk("               2 个目录 82,923,327,488 可用字节")}));
}

TEST_F(ListingTest, ParsesSortOrders) {
  std::vector<SortKey> order;
  ASSERT_TRUE(ParseSortOrder(":-S", &order));
  ASSERT_EQ(order.size(), 1u);
  EXPECT_EQ(order[0].key, 'S');
  EXPECT_TRUE(order[0].reversed);
  ASSERT_TRUE(ParseSortOrder("gn", &order));
  EXPECT_EQ(order.size(), 2u);
  ASSERT_TRUE(ParseSortOrder("", &order));  // a bare "/o": folders first, then names
  EXPECT_EQ(order[0].key, 'G');
  EXPECT_FALSE(ParseSortOrder(":x", &order));
  EXPECT_FALSE(ParseSortOrder(":-", &order));
}

TEST_F(ListingTest, SortsWithoutRegardToCaseAndBreaksTiesByName) {
  // "Ab.ttf" and "b.TTF" share an extension spelled in two cases.
  const std::vector<ListingEntry> entries = {File("b.TTF", 5, 300), File("A.fon", 5, 100),
                                             Folder("Zeta", 100),   File("c.ttc", 1, 200),
                                             File("_x", 9, 50),     File("Ab.ttf", 3, 250)};
  const struct {
    std::string order;
    std::vector<std::string> names;
  } cases[] = {
      {"N", {"_x", "A.fon", "Ab.ttf", "b.TTF", "c.ttc", "Zeta"}},
      {"-N", {"Zeta", "c.ttc", "b.TTF", "Ab.ttf", "A.fon", "_x"}},
      {"S", {"Zeta", "c.ttc", "Ab.ttf", "A.fon", "b.TTF", "_x"}},   // folders count as size 0
      {"-S", {"_x", "A.fon", "b.TTF", "Ab.ttf", "c.ttc", "Zeta"}},  // ties stay in name order
      {"E", {"_x", "Zeta", "A.fon", "c.ttc", "Ab.ttf", "b.TTF"}},
      {"-E", {"Ab.ttf", "b.TTF", "c.ttc", "A.fon", "_x", "Zeta"}},
      {"D", {"_x", "A.fon", "Zeta", "c.ttc", "Ab.ttf", "b.TTF"}},
      {"-D", {"b.TTF", "Ab.ttf", "c.ttc", "A.fon", "Zeta", "_x"}},
  };
  for (const auto& c : cases) {
    std::vector<SortKey> order;
    ASSERT_TRUE(ParseSortOrder(c.order, &order));
    ListingEntries sorted = Listing(entries);
    sorted.Sort(order);
    EXPECT_EQ(Names(sorted), c.names) << c.order;
  }
}

TEST_F(ListingTest, EntriesShownUnderOneNameStayInTheOrderTheyCameIn) {
  // Two host names that both show as "?.ttf" (characters GBK has no form for).
  for (const char* order_text : {"N", "-N", "E"}) {
    std::vector<SortKey> order;
    ASSERT_TRUE(ParseSortOrder(order_text, &order));
    ListingEntries listing = Listing({File("?.ttf", 2, 0), File("b", 3, 0), File("?.ttf", 1, 0)});
    listing.Sort(order);
    std::vector<uint64_t> sizes;
    for (size_t i = 0; i < listing.size(); ++i) {
      if (listing[i].name == "?.ttf") sizes.push_back(listing[i].size);
    }
    EXPECT_EQ(sizes, (std::vector<uint64_t>{2, 1})) << order_text;
  }
}

}  // namespace
}  // namespace glyphdesk::standin
