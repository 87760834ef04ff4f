// The listing parser: a dir listing read back line by line and taken apart by
// fixed byte columns into the font table.
//
// A listing line, by 1-based byte position: 1-10 the date (yyyy-mm-dd), two
// spaces, 13-17 the time (hh:mm), then spaces and either "<DIR>" or the size
// with "," as thousands separator, one space, and the name to the end of the
// line. Five heading lines come first; the first line that begins with a
// space is the summary and ends the entries.
#pragma once

#include "common/text_file.h"
#include "inventory/listing_options.h"

namespace glyphdesk {

/// Reads the listing in `listing` (open for reading, at its first line) into
/// state::font_table: the count, the rows, their catalogue rows and any_known
/// afresh, and the widths of the name, date, size and common name from their
/// starting values; the code width starts at 4 only for a numbered report,
/// and is raised to the number of digits of the count at the end. Directory
/// lines and every line that holds "TMP.TXT" in any letter case are dropped.
///
/// The entries end at the summary line, at an empty line, or at the end of
/// the file. Entry lines past the 1000th are read and dropped.
/// Leaves the file open.
void ParseListing(TextFile& listing, Report report);

}  // namespace glyphdesk
