// The listing menu of main-menu item 1: two keys give a sort order, and
// ListFonts writes and opens the plain report.
#pragma once

#include "batch/io.h"
#include "common/short_text.h"
#include "inventory/font_report.h"
#include "screens/listing_choice.h"

namespace glyphdesk {

/// The heading of the menu as main-menu item 1 shows it.
ShortText FontListHeading();

/// Main-menu item 1: lists into `inventory` until key 0.
void ListingMenu(Io& io, FontInventory& inventory);

}  // namespace glyphdesk
