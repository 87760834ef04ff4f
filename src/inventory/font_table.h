// The font table: the rows of the last listing, with the report's column
// widths. Every listing replaces it; the report, the code entry and the
// delete and restore screens read it afterwards.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "common/short_text.h"

namespace glyphdesk {

/// One listed file, as the listing wrote it.
struct FontRow {
  /// The file name, whole and spaces included: it may be longer than a short
  /// text, so a command that cannot carry it whole refuses it.
  std::string name;
  ShortText date;  ///< the day of the last change, yyyy-mm-dd, such as 2008-04-14
  ShortText size;  ///< the size in bytes, decimal digits without separators
  /// The catalogue row of the file name, 0 when the catalogue has none.
  int32_t known_font = 0;
  /// The row mark of the delete and restore screens; a listing leaves it alone.
  bool handled = false;
};

/// The report's column widths in bytes.
struct ColumnWidths {
  int32_t code = 0;  ///< the font code of a numbered report
  int32_t name = 0;
  int32_t date = 0;
  int32_t size = 0;
  int32_t common_name = 0;
};

struct FontTable {
  /// The number of rows of the last listing: every file it named. Font code i
  /// (1..count) is Row(i).
  int32_t count = 0;
  /// Font code i is rows[i - 1]. The rows grow with the listings and never
  /// shrink: the rows past `count` keep what an earlier listing left. A deque,
  /// so that a listing of many files grows the table without moving it whole
  /// (which would hold it twice for a moment).
  std::deque<FontRow> rows;
  /// Some row of the last listing is in the catalogue.
  bool any_known = false;
  /// The widths the last listing measured.
  ColumnWidths widths;

  /// The row of font code `code`, 1 to rows.size().
  FontRow& Row(int32_t code) { return rows[static_cast<size_t>(code - 1)]; }
  const FontRow& Row(int32_t code) const { return rows[static_cast<size_t>(code - 1)]; }

  /// Counts one more row and gives it, growing the rows when the listing is
  /// longer than every earlier one.
  FontRow& AddRow() {
    ++count;
    if (rows.size() < static_cast<size_t>(count)) rows.resize(static_cast<size_t>(count));
    return Row(count);
  }
};

namespace state {

/// The table of the last listing.
inline FontTable font_table;

}  // namespace state

}  // namespace glyphdesk
