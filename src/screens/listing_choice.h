// The listing menu's question: a listing key and, for a sorted listing, its
// direction give the order of a listing. Main-menu item 1 and the delete and
// restore screens ask it under their own headings.
#pragma once

#include "common/short_text.h"
#include "console/console.h"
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

/// Draws the menu under `heading` and asks for a listing key and, for keys 1
/// to 4, the direction. Refused keys redraw the screen they were typed on.
ListingChoice AskListing(Console& con, const ShortText& heading);

}  // namespace glyphdesk
