#include "screens/listing_choice.h"

#include <gtest/gtest.h>

#include "support/screen.h"

namespace glyphdesk {
namespace {

using testing::TestScreen;
using Kind = ListingChoice::Kind;

const std::vector<std::string> kMenuRows = {
    "欢迎使用 列出字体表单 插件", "请选择相对应的数字进行处理：",
    "[1]:按名称列出字体表单",     "[2]:按大小列出字体表单",
    "[3]:按扩展名列字体表单",     "[4]:按时间列出字体表单",
    "[5]:无顺序列出字体表单",     "[0]:返回到主页面",
};

struct ListingChoiceTest : ::testing::Test {
  std::vector<std::string> Rows(int count) {
    std::vector<std::string> rows;
    for (int row = 1; row <= count; ++row) rows.push_back(screen.Row(row));
    return rows;
  }
  TestScreen screen;
};

TEST_F(ListingChoiceTest, KeysGiveSortOrders) {
  using enum SortOrder;
  struct Case {
    std::string keys;
    Kind kind;
    SortOrder order;
  } cases[] = {
      {"11", Kind::kList, kNameAscending},
      {"12", Kind::kList, kNameDescending},
      {"21", Kind::kList, kSizeAscending},
      {"22", Kind::kList, kSizeDescending},
      {"31", Kind::kList, kExtensionAscending},
      {"32", Kind::kList, kExtensionDescending},
      {"41", Kind::kList, kDateAscending},
      {"42", Kind::kList, kDateDescending},
      {"5", Kind::kList, kUnsorted},
      {"0", Kind::kBack, kUnsorted},
      {"30", Kind::kNoListing, kUnsorted},
      {"9x\r6"
       "1"
       "7"
       "2",
       Kind::kList, kNameDescending},  // refused keys on both screens first
  };
  for (const Case& c : cases) {
    screen.Type(c.keys);
    const ListingChoice choice = AskListing(screen.console(), Gbk(u8"欢迎使用 列出字体表单 插件"));
    EXPECT_EQ(choice.kind, c.kind) << c.keys;
    EXPECT_EQ(choice.order, c.order) << c.keys;
    EXPECT_LE(screen.device().PendingEvents(), 1u) << "only the last release is left: " << c.keys;
  }
}

TEST_F(ListingChoiceTest, TheMenuWaitsBehindItsSecondLine) {
  EXPECT_THROW(AskListing(screen.console(), Gbk(u8"欢迎使用 列出字体表单 插件")),
               platform::InputExhausted);
  auto expected = kMenuRows;
  expected.push_back("");
  EXPECT_EQ(Rows(9), expected);
  EXPECT_EQ(screen.Cursor(), std::make_pair(29, 2));
}

TEST_F(ListingChoiceTest, TheOrderQuestionNamesTheSortAndWaitsBehindIt) {
  struct Case {
    std::string keys;
    const char* first_row;
    int column;
  } cases[] = {
      {"1", "对于按名称排序，请选择：", 25},     {"2", "对于按大小排序，请选择：", 25},
      {"3", "对于按扩展名排序，请选择：", 27},   {"4", "对于按时间排序，请选择：", 25},
      {"3x9", "对于按扩展名排序，请选择：", 27},  // refused keys ask again with the same name
  };
  for (const Case& c : cases) {
    screen.Type(c.keys);
    EXPECT_THROW(AskListing(screen.console(), Gbk(u8"欢迎使用 列出字体表单 插件")),
                 platform::InputExhausted);
    EXPECT_EQ(Rows(3),
              (std::vector<std::string>{c.first_row, "[1]:顺序   [2]:倒序   [0]:返回", ""}))
        << c.keys;
    EXPECT_EQ(screen.Cursor(), std::make_pair(c.column, 1)) << c.keys;
  }
}

TEST_F(ListingChoiceTest, AnExtendedKeyIsRefusedThenItsCodeJudgedAlone) {
  // Keypad "/" gives 0, then 53: "5", the listing in no order.
  screen.device().QueueKey(0x6F, 53, platform::key_state::kEnhanced);
  const ListingChoice choice = AskListing(screen.console(), Gbk(u8"欢迎使用 列出字体表单 插件"));
  EXPECT_EQ(choice.kind, Kind::kList);
  EXPECT_EQ(choice.order, SortOrder::kUnsorted);
}

}  // namespace
}  // namespace glyphdesk
