// Numbers as text: no output uses a field width.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace glyphdesk {

/// Decimal, with a minus sign when negative.
std::string IntText(int64_t value);
/// `bytes` / 1024 in fixed notation with exactly three decimals, rounded half
/// up: 37037 gives "36.169", 512 gives "0.500".
std::string KilobytesText(int32_t bytes);
/// A digit string read as a 32-bit signed value: 0 when it is empty, holds a
/// byte other than a digit (after an optional sign) or does not fit.
int32_t TextToInt(std::string_view digits);
/// The number of decimal digits of a non-negative value (1 for 0).
int DecimalDigits(int64_t value);

}  // namespace glyphdesk
