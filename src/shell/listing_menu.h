// The listing menu: two keys give a sort order, and ListFonts writes and opens the
// report. The delete and restore screens show the same menu under their own
// heading.
#pragma once

#include "common/short_text.h"
#include "inventory/listing_options.h"

namespace glyphdesk {

/// What the user chose on the listing menu.
struct ListingChoice {
  enum class Kind {
    kBack,       // key 0: back to the main menu
    kList,       // a listing in `order`
    kNoListing,  // an order question answered with 0
  };
  Kind kind = Kind::kBack;
  SortOrder order = SortOrder::kUnsorted;
};

/// The heading of the menu as main-menu item 1 shows it.
ShortText FontListHeading();

/// Draws the menu under `heading` and asks for a listing key and, for keys 1
/// to 4, the direction. Refused keys redraw the screen they were typed on.
ListingChoice AskListing(const ShortText& heading);

/// Main-menu item 1: lists until key 0.
void ListingMenu();

}  // namespace glyphdesk
