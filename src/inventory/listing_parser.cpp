#include "inventory/listing_parser.h"

#include <algorithm>
#include <string_view>

#include "common/numbers.h"
#include "inventory/catalogue.h"
#include "inventory/font_table.h"
#include "inventory/listing_capture.h"
#include "inventory/listing_reader.h"

namespace glyphdesk {

namespace {

/// The starting widths: the byte lengths of the report's column headings.
constexpr int32_t kCodeHeadingWidth = 4;
constexpr int32_t kNameHeadingWidth = 10;
constexpr int32_t kDateHeadingWidth = 12;
constexpr int32_t kSizeHeadingWidth = 8;
constexpr int32_t kCommonNameHeadingWidth = 8;

void Raise(int32_t& width, size_t length) {
  width = std::max(width, static_cast<int32_t>(length));
}

/// Fills a new row of `table` from a listed file.
void AddRow(FontTable& table, const ListedEntry& entry) {
  ColumnWidths& widths = table.widths;
  const int32_t known_font = FindKnownFont(entry.name);
  table.AddRow(entry.name, entry.date.View(), entry.size.View(), known_font);
  if (known_font != 0) {
    table.any_known = true;
    Raise(widths.common_name, CommonName(known_font).Length());
  }
  Raise(widths.name, entry.name.size());
  Raise(widths.size, entry.size.Length());
}

}  // namespace

bool ParseListing(TextFile& listing, Report report) {
  FontTable& table = state::font_table;
  ColumnWidths& widths = table.widths;
  table.count = 0;
  widths.name = kNameHeadingWidth;
  widths.date = kDateHeadingWidth;
  widths.size = kSizeHeadingWidth;
  widths.common_name = kCommonNameHeadingWidth;
  if (report == Report::kNumbered) widths.code = kCodeHeadingWidth;
  table.any_known = false;

  ListingReader reader(listing);
  ListedEntry entry;
  while (reader.Next(&entry)) {
    // Folders, among them the folder's own "." and "..", and the work file,
    // which stands in the listing when the listed folder is the current one.
    if (entry.is_folder || SameIgnoringCase(entry.name, kListingWorkFile)) continue;
    AddRow(table, entry);
  }

  Raise(widths.code, static_cast<size_t>(DecimalDigits(table.count)));
  return reader.End() != ListingEnd::kCut;
}

}  // namespace glyphdesk
