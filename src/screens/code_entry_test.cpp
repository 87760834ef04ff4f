#include "screens/code_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "inventory/catalogue.h"
#include "inventory/font_table.h"
#include "support/screen.h"

namespace glyphdesk {
namespace {

using testing::GbkOf;
using testing::TestScreen;

const std::vector<std::string> kBlock = {
    "①若要删除 微软雅黑.TFF 字体，则输入它所对应的编号（开头的“0”可忽略）",
    "②软件不确认字体存在的合法性",
    "③按 Ctrl+P 组合键返回主页面",
    "④按 Enter 回车 键确认删除",
    "请输入（拖动）待删除字体的代码：",
};

/// The codes the operation was called with.
std::vector<int32_t> operated;

ShortText RecordOperation(FontTable&, int32_t code) {
  operated.push_back(code);
  return ShortText("done ") + std::to_string(code);
}

const CodeEntryVariant kVariant = {
    u8"①若要删除 微软雅黑.TFF 字体，则输入它所对应的编号（开头的“0”可忽略）",
    u8"④按 Enter 回车 键确认删除",
    u8"请输入（拖动）待删除字体的代码：",
    u8"）已删除！",
    RecordOperation,
};

struct CodeEntryTest : ::testing::Test {
  void SetUp() override { operated.clear(); }

  /// A table of `count` rows: row i is "font<i>.ttf", 2008-04-14, i bytes.
  void FillTable(int32_t count) {
    for (int32_t code = 1; code <= count; ++code) {
      table.AddRow("font" + std::to_string(code) + ".ttf", "2008-04-14", std::to_string(code), 0);
    }
  }

  /// Types `keys`, then Ctrl+P, and runs the code entry until it comes back,
  /// on a cleared screen as the delete and restore screens open it.
  void Run(const std::string& keys) {
    screen.device().Resize(80, 22);
    screen.console().ClrScr();
    screen.Type(keys + "\x10");
    CodeEntry(screen.console(), kVariant, table);
  }

  std::vector<std::string> Preview() const {
    std::vector<std::string> rows;
    for (int row = 10; row <= 13; ++row) rows.push_back(screen.Row(row));
    return rows;
  }
  /// The entry row from column 33 on.
  std::string Field(int row = 5) const {
    const std::string text = screen.Row(row);
    const std::string prompt = kBlock.back();
    return text.size() > prompt.size() ? text.substr(prompt.size()) : "";
  }

  TestScreen screen;
  FontTable table;  // what the code entry works on
};

const std::vector<std::string> kBlank = {"", "", "", ""};

std::vector<std::string> Details(const std::string& name, const std::string& kb,
                                 const std::string& common = "暂无俗称") {
  return {"    字体名称：" + name, "    字体大小：" + kb + " KB", "    修改时间：2008-04-14",
          "    字体俗称：" + common};
}

std::vector<std::string> NotFound(const std::string& code) {
  return {"    没有找到编号为 " + code + " 的字体！", "", "", ""};
}

TEST_F(CodeEntryTest, OpensWithTheBlockAnEmptyFieldAndABlankPreview) {
  FillTable(3);
  Run("");
  for (int row = 1; row <= 5; ++row) EXPECT_EQ(screen.Row(row), kBlock[row - 1]) << row;
  EXPECT_EQ(Field(), "");
  EXPECT_EQ(Preview(), kBlank);
  EXPECT_EQ(screen.Cursor(), std::make_pair(33, 5));
}

TEST_F(CodeEntryTest, KeysBuildTheCodeAndThePreviewFollowsIt) {
  FillTable(120);
  struct Case {
    std::string keys;
    std::string field;
    std::vector<std::string> preview;
  } cases[] = {
      {"0", "", kBlank},  // a leading 0 adds nothing
      {"10", "10", Details("font10.ttf", "0.010")},
      {"07", "7", Details("font7.ttf", "0.007")},
      {"120", "120", Details("font120.ttf", "0.117")},
      {"121", "121", NotFound("121")},
      {"999", "999", NotFound("999")},
      {"1000", "1000", NotFound("1000")},
      // Too large for a number: beyond the table all the same.
      {"99999999999", "99999999999", NotFound("99999999999")},
      {"12\b", "1", Details("font1.ttf", "0.001")},
      {"1\b", "", kBlank},  // Backspace that empties the field blanks the preview
      {"\b", "", kBlank},
      {"121\b\b\b\b", "", kBlank},
      {"5\r\r", "", {"    字体名称：font5.ttf", "", "", ""}},  // operated: the screen moves on
  };
  for (const Case& c : cases) {
    Run(c.keys);
    // Once an operation has run, its line stands on row 1 and the field on row 6.
    const int row = screen.Row(1).starts_with("done ") ? 6 : 5;
    EXPECT_EQ(Field(row), c.field) << c.keys;
    EXPECT_EQ(screen.Cursor(), std::make_pair(33 + static_cast<int>(c.field.size()), row))
        << c.keys;
    if (c.keys != "5\r\r") {
      EXPECT_EQ(Preview(), c.preview) << c.keys;
    }
  }
}

TEST_F(CodeEntryTest, BackspaceOnAnEmptyFieldLeavesThePreviewAlone) {
  FillTable(120);
  // 121, Enter: the field empties and the not-found line stays; a Backspace
  // then changes nothing.
  Run("121\r\b");
  EXPECT_EQ(Field(), "");
  EXPECT_EQ(Preview(), NotFound("121"));
  EXPECT_TRUE(operated.empty());
}

TEST_F(CodeEntryTest, AnEmptyTableFindsNoCode) {
  Run("1");
  EXPECT_EQ(Preview(), NotFound("1"));
  Run("\r");  // Enter on the empty field does nothing
  EXPECT_TRUE(operated.empty());
  screen.Type("1\r\x10");
  CodeEntry(screen.console(), kVariant, table);
  EXPECT_TRUE(operated.empty());
}

TEST_F(CodeEntryTest, SizesInKilobytesWithThreeDecimals) {
  struct Case {
    const char* size;
    const char* shown;
  } cases[] = {
      {"0", "0.000"},
      {"37037", "36.169"},
      {"512", "0.500"},
      {"1048576", "1024.000"},
      {"4294967296", "0.000"},  // beyond 32 bits
      {"2147483647", "2097151.999"},
  };
  for (const Case& c : cases) {
    table = FontTable();
    table.AddRow("a.ttf", "2008-04-14", c.size, 0);
    Run("1");
    EXPECT_EQ(screen.Row(11), std::string("    字体大小：") + c.shown + " KB") << c.size;
  }
}

TEST_F(CodeEntryTest, ACataloguedRowShowsItsCommonNameAndAHandledRowItsLine) {
  table.AddRow("MSYH.TTF", "2008-04-14", "1", FindKnownFont("MSYH.TTF"));
  table.AddRow("font2.ttf", "2008-04-14", "2", 0);
  ASSERT_GT(table.Row(1).known_font, 0);
  Run("1");
  EXPECT_EQ(screen.Row(13), "    字体俗称：微软雅黑");

  table.MarkHandled(2);
  Run("2");
  EXPECT_EQ(Preview(),
            (std::vector<std::string>{"    编号为 2 的字体（font2.ttf）已删除！", "", "", ""}));
  // Enter hands a handled row to the operation again.
  Run("2\r");
  EXPECT_EQ(operated, std::vector<int32_t>{2});
}

TEST_F(CodeEntryTest, AfterEachOperationItsLineStandsOnRowOneAndTheFieldOnRowSix) {
  FillTable(5);
  Run("1\r2\r3\r");
  EXPECT_EQ(operated, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(screen.Row(1), "done 3");
  for (int row = 2; row <= 6; ++row) EXPECT_EQ(screen.Row(row), kBlock[row - 2]) << row;
  EXPECT_EQ(screen.Cursor(), std::make_pair(33, 6));
  EXPECT_EQ(Preview(), kBlank);

  Run("1\r4");  // the next code is typed on row 6
  EXPECT_EQ(Field(6), "4");
  EXPECT_EQ(screen.Cursor(), std::make_pair(34, 6));
  EXPECT_EQ(screen.Row(10), "    字体名称：font4.ttf");
}

TEST_F(CodeEntryTest, ExtendedKeysGiveTheirSecondCode) {
  FillTable(9);
  // Alt+Q is 0, 16: it leaves like Ctrl+P, before the 1 behind it.
  screen.device().QueueKey('Q', 16, platform::key_state::kLeftAlt);
  screen.Type("1");
  CodeEntry(screen.console(), kVariant, table);
  EXPECT_EQ(Field(), "");
  Run("");  // the 1 was still waiting
  EXPECT_EQ(Field(), "1");

  // Keypad slash is 0, 53: the digit 5. Arrows (0, then 72, 75, 77, 80)
  // change nothing.
  screen.device().QueueKey(0x6F, 53, platform::key_state::kEnhanced);
  for (const auto& [key, scan] : {std::pair{0x26, 72}, {0x25, 75}, {0x27, 77}, {0x28, 80}}) {
    screen.device().QueueKey(static_cast<uint16_t>(key), static_cast<uint16_t>(scan),
                             platform::key_state::kEnhanced);
  }
  Run("");
  EXPECT_EQ(Field(), "5");
  EXPECT_EQ(screen.Row(10), "    字体名称：font5.ttf");
}

TEST_F(CodeEntryTest, TheFieldTakesNoMoreDigitsThanItsColumns) {
  FillTable(3);
  Run(std::string(50, '9'));
  // Behind the prompt of 32 bytes, columns 33 to 79.
  const std::string longest(47, '9');
  EXPECT_EQ(Field(), longest);
  EXPECT_EQ(screen.Cursor(), std::make_pair(80, 5));
  EXPECT_EQ(Preview(), NotFound(longest));
}

TEST_F(CodeEntryTest, LongNamesStayOnTheirRows) {
  const std::string name = std::string(100, 'n') + ".ttf";
  table.AddRow(name, "2008-04-14", "1", 0);
  Run("1");
  const std::string row10 = screen.Row(10);
  EXPECT_EQ(row10, "    字体名称：" + std::string(62, 'n') + "...");
  EXPECT_EQ(screen.Row(11), "    字体大小：0.001 KB");

  table.MarkHandled(1);
  Run("1");
  EXPECT_EQ(screen.Row(10).substr(0, 4 + 10 + 1), "    编号为 1");
  EXPECT_EQ(GbkOf(screen.Row(10)).size(), 79u);
  EXPECT_EQ(screen.Row(11), "");
}

TEST_F(CodeEntryTest, CodesReachEveryRowOfALargeTable) {
  FillTable(1500);
  Run("1500");
  EXPECT_EQ(screen.Row(10), "    字体名称：font1500.ttf");
  Run("1501");
  EXPECT_EQ(Preview(), NotFound("1501"));
}

}  // namespace
}  // namespace glyphdesk
