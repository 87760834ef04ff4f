#include "inventory/catalogue.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace glyphdesk {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

TEST(CatalogueTest, LookupGivesTheFirstRowWithExactlyTheSameBytes) {
  struct Case {
    const char* file_name;
    int row;
    std::u8string_view common_name;  // unused when row is 0
    size_t gbk_length;
  } cases[] = {
      // The same file in two letter cases is two different rows.
      {"SIMSUN.TTC", 76, u8"宋体 & 新宋体", 13},
      {"simsun.ttc", 75, u8"SimSun & NSimSun", 16},
      {"Simsun.ttc", 0, u8"", 0},
      {"simhei.ttf", 71, u8"SimHei", 6},
      {"SIMHEI.TTF", 72, u8"黑体", 4},
      {"TAHOMABD.TTF", 89, u8"Tahoma Bold", 11},
      {"tahomabd.TTF", 360, u8"Tahoma Bold", 11},
      {"mtextra.ttf", 58, u8"MT Extra", 8},
      {"MTEXTRA.TTF", 302, u8"MT Extra", 8},
      // A file name held by rows of both runs finds the row of the first run.
      {"COURE.FON", 27, u8"Courier 10,12,15", 16},
      {"SSERIFE.FON", 79, u8"MS Sans Serif 8,10,12,14,18,24", 30},
      {"batang.ttc", 16, u8"Batang & BatangChe & Gungsuh & GungsuhChe", 41},
      // Names only the Chinese rows at the end hold.
      {"MSYH.TTF", 418, u8"微软雅黑", 8},
      {"SURSONG.TTF", 417, u8"宋体-方正超大字符集", 19},
      // The shortened names of the second run match only as they stand.
      {"ARIAL.TTF", 7, u8"Arial", 5},
      {"RIAL.TTF", 118, u8"Arial", 5},
      {"riblk.TTF", 119, u8"Arial Black", 11},
      {"RIBLK.TTF", 0, u8"", 0},
      {"ANTQUAB.TTF", 1, u8"Book Antiqua Bold", 17},
      {"NTQUAB.TTF", 153, u8"Book Antiqua Bold", 17},
      {"79K", 300, u8"MS-DOS CP 437pp932.fon", 22},
      // Nothing is trimmed, translated or matched in part.
      {"Arial.ttf", 0, u8"", 0},
      {"ARIAL.TTF ", 0, u8"", 0},
      {" ARIAL.TTF", 0, u8"", 0},
      {"ARIAL", 0, u8"", 0},
      {"", 0, u8"", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file_name);
    ASSERT_EQ(FindKnownFont(c.file_name), c.row);
    if (c.row == 0) continue;
    EXPECT_EQ(CommonName(c.row), Gbk(c.common_name));
    EXPECT_EQ(CommonName(c.row).Length(), c.gbk_length);
  }
}

TEST(CatalogueTest, ChineseNamesAreHeldAsGbkBytes) {
  EXPECT_EQ(CommonName(72).View(), "\xBA\xDA\xCC\xE5");                   // 黑体
  EXPECT_EQ(CommonName(418).View(), "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA");  // 微软雅黑
  EXPECT_EQ(CommonName(76).View(), "\xCB\xCE\xCC\xE5 & \xD0\xC2\xCB\xCE\xCC\xE5");
}

TEST(CatalogueTest, RowsOutsideTheTableHaveEmptyTexts) {
  for (int row : {-1, 0, kCatalogueRows + 1}) {
    EXPECT_TRUE(CommonName(row).Empty()) << row;
  }
}

TEST(CatalogueTest, EveryCommonNameFitsItsField) {
  for (int row = 1; row <= kCatalogueRows; ++row) {
    EXPECT_GE(CommonName(row).Length(), 1u) << row;
    EXPECT_LE(CommonName(row).Length(), 42u) << row;
  }
}

TEST(CatalogueTest, TheSecondRunStandsInOrderWithTheChineseNamesLast) {
  for (int row = 115; row <= 399; ++row) {
    EXPECT_LE(Lower(CommonName(row - 1).View()), Lower(CommonName(row).View()))
        << "common names of rows " << row - 1 << " and " << row;
  }
  for (int row = 114; row <= kCatalogueRows; ++row) {
    const std::string_view name = CommonName(row).View();
    const bool chinese = std::any_of(name.begin(), name.end(),
                                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
    EXPECT_EQ(chinese, row >= 400) << row;
  }
}

}  // namespace
}  // namespace glyphdesk
