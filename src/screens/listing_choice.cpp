#include "screens/listing_choice.h"

#include "console/console.h"
#include "console/menu_lines.h"

namespace glyphdesk {

namespace {

void DrawListingMenu(Console& con, const ShortText& heading) {
  const ShortText lines[] = {
      heading,
      Gbk(u8"请选择相对应的数字进行处理："),
      Gbk(u8"[1]:按名称列出字体表单"),
      Gbk(u8"[2]:按大小列出字体表单"),
      Gbk(u8"[3]:按扩展名列字体表单"),
      Gbk(u8"[4]:按时间列出字体表单"),
      Gbk(u8"[5]:无顺序列出字体表单"),
      Gbk(u8"[0]:返回到主页面"),
  };
  // Behind the colon that ends the second line.
  DrawMenuLines(con, lines, 2);
}

ShortText SortName(uint8_t listing_key) {
  switch (listing_key) {
    case '1':
      return Gbk(u8"按名称排序");
    case '2':
      return Gbk(u8"按大小排序");
    case '3':
      return Gbk(u8"按扩展名排序");
    default:
      return Gbk(u8"按时间排序");
  }
}

/// The order question for `listing_key` (1 to 4); gives the direction key,
/// 1 ascending, 2 descending or 0 back.
uint8_t AskDirection(Console& con, uint8_t listing_key) {
  uint8_t direction_key;
  do {
    const ShortText lines[] = {
        Gbk(u8"对于") + SortName(listing_key) + Gbk(u8"，请选择："),
        Gbk(u8"[1]:顺序   [2]:倒序   [0]:返回"),
    };
    DrawMenuLines(con, lines, 1);
    direction_key = con.ReadKey();
  } while (direction_key < '0' || direction_key > '2');
  return direction_key;
}

/// The order that listing key `listing_key` (1 to 4) names, in the direction
/// the second question gave.
SortOrder OrderOf(uint8_t listing_key, bool descending) {
  switch (listing_key) {
    case '1':
      return descending ? SortOrder::kNameDescending : SortOrder::kNameAscending;
    case '2':
      return descending ? SortOrder::kSizeDescending : SortOrder::kSizeAscending;
    case '3':
      return descending ? SortOrder::kExtensionDescending : SortOrder::kExtensionAscending;
    default:
      return descending ? SortOrder::kDateDescending : SortOrder::kDateAscending;
  }
}

}  // namespace

ListingChoice AskListing(Console& con, const ShortText& heading) {
  uint8_t listing_key;
  do {
    DrawListingMenu(con, heading);
    listing_key = con.ReadKey();
  } while (listing_key < '0' || listing_key > '5');

  if (listing_key == '0') return {ListingChoice::Kind::kBack, SortOrder::kUnsorted};
  if (listing_key == '5') return {ListingChoice::Kind::kList, SortOrder::kUnsorted};
  const uint8_t direction_key = AskDirection(con, listing_key);
  if (direction_key == '0') return {ListingChoice::Kind::kNoListing, SortOrder::kUnsorted};
  return {ListingChoice::Kind::kList, OrderOf(listing_key, direction_key == '2')};
}

}  // namespace glyphdesk
