// Texts with variable parts (file names above all) shown on one screen row.
#pragma once

#include <cstddef>
#include <string_view>

#include "common/short_text.h"
#include "platform/console_device.h"

namespace glyphdesk {

/// A screen row's width in columns, a byte of GBK text taking one, and the
/// screen's height in rows.
inline constexpr size_t kRowWidth = platform::kConsoleColumns;
inline constexpr size_t kScreenRows = platform::kConsoleRows;

/// `text` as it is shown in `width` columns: each control byte (below 32,
/// which a file name may hold on some systems) as "?", and a text wider than
/// `width` cut after whole two-byte characters, "..." marking the cut, so
/// that it never runs onto the next row.
ShortText FittedToWidth(std::string_view text, size_t width);
inline ShortText FittedToWidth(const ShortText& text, size_t width) {
  return FittedToWidth(text.View(), width);
}

/// `before` + `part` + `after` in `width` columns, only `part` (a file name)
/// being cut when the whole is too wide, so that what the line says around
/// it stays readable.
ShortText FittedAround(const ShortText& before, std::string_view part, const ShortText& after,
                       size_t width);
inline ShortText FittedAround(const ShortText& before, const ShortText& part,
                              const ShortText& after, size_t width) {
  return FittedAround(before, part.View(), after, width);
}

}  // namespace glyphdesk
