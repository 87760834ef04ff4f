// The font table: the rows of the last listing, with the report's column
// widths. Every listing replaces it; the report, the code entry and the
// delete and restore screens read it afterwards.
#pragma once

#include <array>
#include <cstdint>

#include "common/short_text.h"

namespace glyphdesk::state {

/// The most rows a listing keeps.
inline constexpr int kMaxFonts = 1000;

/// One listed file, as the listing wrote it.
struct FontRow {
  ShortText name;  ///< the file name, spaces included
  ShortText date;  ///< the first 10 bytes of the listing line, such as 2008-04-14
  ShortText size;  ///< the size in bytes, decimal digits without separators
};

/// The report's column widths in bytes, indexed -1 (font code), 0 (file name),
/// 1 (date), 2 (size) and 3 (common name).
class ColumnWidths {
 public:
  static constexpr int kFirst = -1;
  static constexpr int kLast = 3;
  int32_t& operator[](int index) { return widths_[static_cast<size_t>(index - kFirst)]; }
  int32_t operator[](int index) const { return widths_[static_cast<size_t>(index - kFirst)]; }

 private:
  std::array<int32_t, kLast - kFirst + 1> widths_{};
};

/// The number of rows, 0 to kMaxFonts. Row i (1..N) is the file with font code i.
inline int32_t N = 0;
/// Rows 1..N; row 0 is never filled, rows above N keep what an earlier listing left.
inline std::array<FontRow, kMaxFonts + 1> FONT;
/// The catalogue row of each row's file name, 0 when the catalogue has none.
inline std::array<int32_t, kMaxFonts + 1> SAME{};
/// The row marks of the delete and restore screens; a listing leaves them alone.
inline std::array<bool, kMaxFonts + 1> IFD{};
/// Some row of the last listing is in the catalogue.
inline bool OKSUM = false;
/// The widths the last listing measured.
inline ColumnWidths BIG;

/// Empties the table and zeroes the widths (for tests).
void ResetFontTableForTest();

}  // namespace glyphdesk::state
