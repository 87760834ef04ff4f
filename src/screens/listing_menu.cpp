#include "screens/listing_menu.h"

#include "inventory/font_report.h"

namespace glyphdesk {

ShortText FontListHeading() {
  return Gbk(u8"欢迎使用 列出字体表单 插件");
}

void ListingMenu(Io& io, FontInventory& inventory) {
  for (;;) {
    const ListingChoice choice = AskListing(io.console, FontListHeading());
    if (choice.kind == ListingChoice::Kind::kBack) return;
    if (choice.kind == ListingChoice::Kind::kList) {
      ListFonts(io.runner, inventory, choice.order, Report::kPlain, Folder::kFonts);
    }
  }
}

}  // namespace glyphdesk
