#include "inventory/listing_parser.h"

#include <algorithm>
#include <string_view>

#include "batch/listing_reader.h"
#include "common/numbers.h"
#include "inventory/catalogue.h"
#include "inventory/font_table.h"
#include "inventory/listing_capture.h"
#include "inventory/report_headings.h"

namespace glyphdesk {

namespace {

/// A column's starting width: its heading's length in bytes.
int32_t WidthOf(const ShortText& heading) {
  return static_cast<int32_t>(heading.Length());
}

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

bool ParseListing(TextFile& listing, Report report, FontTable& table) {
  ColumnWidths& widths = table.widths;
  table.count = 0;
  const ReportHeadings& headings = Headings();
  widths.name = WidthOf(headings.name);
  widths.date = WidthOf(headings.date);
  widths.size = WidthOf(headings.size);
  widths.common_name = WidthOf(headings.common_name);
  if (report == Report::kNumbered) widths.code = WidthOf(headings.code);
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
