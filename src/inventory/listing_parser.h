// The listing parser: a dir listing read back entry by entry into the font
// table.
#pragma once

#include "common/text_file.h"
#include "inventory/font_table.h"
#include "inventory/listing_options.h"

namespace glyphdesk {

/// Reads the listing in `listing` (open for reading, at its first line) into
/// `table`: the count, the rows, their catalogue rows and any_known
/// afresh, and the widths of the name, date, size and common name from their
/// starting values; the code width starts at 4 only for a numbered report,
/// and is raised to the number of digits of the count at the end. Folders and
/// the capture's work file tmp.txt (by its whole name, in any letter case)
/// are left out; every other entry is a row, however many there are.
///
/// True when the listing is whole: it reached its summary line, or it holds
/// the heading alone (dir found no such folder), which gives no rows. False
/// when the file ended before the summary (the table then holds the entries
/// read so far). Leaves the file open.
[[nodiscard]] bool ParseListing(TextFile& listing, Report report, FontTable& table);

}  // namespace glyphdesk
