// The listing menu: two keys give a sort code, and ListFonts writes and opens the
// report. The delete and restore screens show the same menu under their own
// heading.
#pragma once

#include <cstdint>

#include "common/short_text.h"

namespace glyphdesk {

/// What the user chose on the listing menu.
struct ListingChoice {
  enum class Kind {
    kBack,       // key 0: back to the main menu
    kList,       // a listing in the order of sort_code (0 for no order)
    kNoListing,  // an order question answered with 0
  };
  Kind kind = Kind::kBack;
  int32_t sort_code = 0;
};

/// The heading of the menu as main-menu item 1 shows it.
ShortText FontListHeading();

/// Draws the menu under `heading` and asks for a listing key and, for keys 1
/// to 4, the order (state::last_key holds the listing key, state::order_key
/// the order key). Refused keys redraw the screen they were typed on.
ListingChoice AskListing(const ShortText& heading);

/// Main-menu item 1: lists until key 0.
void ListingMenu();

}  // namespace glyphdesk
