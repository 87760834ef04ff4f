// The catalogue of known fonts: 419 fixed rows, each pairing the common
// name of a font with the name of the file that carries it.
//
// Rows 1-113 stand in the order of their file names, rows 114-419 in the
// order of their common names, so many files appear twice; a lookup always
// gives the first row. The listing stores row numbers, so the rows keep their
// order for good.
#pragma once

#include <string_view>

#include "common/short_text.h"

namespace glyphdesk {

inline constexpr int kCatalogueRows = 419;

/// The number (1..419) of the first row whose file name has the same bytes as
/// `file_name` (letter case counts, nothing is trimmed), 0 when none has.
int FindKnownFont(std::string_view file_name);

/// The common name (GBK bytes) of row 1..419; an empty text for any other row.
const ShortText& CommonName(int row);

}  // namespace glyphdesk
