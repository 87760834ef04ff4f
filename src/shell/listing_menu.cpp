#include "shell/listing_menu.h"

#include "common/state.h"
#include "inventory/font_report.h"
#include "services/console.h"

namespace glyphdesk {

namespace {

void DrawListingMenu(const ShortText& heading) {
  Console& con = Con();
  con.ClrScr();
  con.WriteLn(heading);
  con.WriteLn(Gbk(u8"请选择相对应的数字进行处理："));
  con.WriteLn(Gbk(u8"[1]:按名称列出字体表单"));
  con.WriteLn(Gbk(u8"[2]:按大小列出字体表单"));
  con.WriteLn(Gbk(u8"[3]:按扩展名列字体表单"));
  con.WriteLn(Gbk(u8"[4]:按时间列出字体表单"));
  con.WriteLn(Gbk(u8"[5]:无顺序列出字体表单"));
  con.WriteLn(Gbk(u8"[0]:返回到主页面"));
  con.GotoXY(29, 2);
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

/// The order question for the listing key in state::last_key; leaves the
/// answer in state::order_key.
void AskOrder() {
  Console& con = Con();
  do {
    con.ClrScr();
    con.Write(Gbk(u8"对于"));
    con.Write(SortName(state::last_key));
    con.WriteLn(Gbk(u8"，请选择："));
    con.WriteLn(Gbk(u8"[1]:顺序   [2]:倒序   [0]:返回"));
    con.GotoXY(state::last_key == '3' ? 27 : 25, 1);
    state::order_key = con.ReadKey();
  } while (state::order_key < '0' || state::order_key > '2');
}

}  // namespace

ShortText FontListHeading() {
  return Gbk(u8"欢迎使用 列出字体表单 插件");
}

ListingChoice AskListing(const ShortText& heading) {
  do {
    DrawListingMenu(heading);
    state::last_key = Con().ReadKey();
  } while (state::last_key < '0' || state::last_key > '5');

  if (state::last_key == '0') return {ListingChoice::Kind::kBack, 0};
  if (state::last_key == '5') return {ListingChoice::Kind::kList, 0};
  AskOrder();
  if (state::order_key == '0') return {ListingChoice::Kind::kNoListing, 0};
  return {ListingChoice::Kind::kList, (state::last_key - '0') * 10 + (state::order_key - '0')};
}

void ListingMenu() {
  for (;;) {
    const ListingChoice choice = AskListing(FontListHeading());
    if (choice.kind == ListingChoice::Kind::kBack) return;
    if (choice.kind == ListingChoice::Kind::kList) {
      ListFonts(choice.sort_code, /*numbered=*/false, /*folder_selector=*/0);
    }
  }
}

}  // namespace glyphdesk
