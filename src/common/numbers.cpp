#include "common/numbers.h"

namespace glyphdesk {

std::string IntText(int64_t value) {
  return std::to_string(value);
}

std::string KilobytesText(int32_t bytes) {
  // Thousandths of a kilobyte, rounded half up (away from zero for negative sizes),
  // in integers so that no binary fraction can tip a half the wrong way.
  const bool negative = bytes < 0;
  const int64_t magnitude = negative ? -static_cast<int64_t>(bytes) : bytes;
  const int64_t thousandths = (magnitude * 1000 * 2 + 1024) / (1024 * 2);
  std::string fraction = std::to_string(thousandths % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  return (negative && thousandths != 0 ? "-" : "") + std::to_string(thousandths / 1000) + "." +
         fraction;
}

int32_t TextToInt(std::string_view digits) {
  size_t i = 0;
  bool negative = false;
  if (i < digits.size() && (digits[i] == '-' || digits[i] == '+')) {
    negative = digits[i] == '-';
    ++i;
  }
  if (i == digits.size()) return 0;
  int64_t value = 0;
  for (; i < digits.size(); ++i) {
    if (digits[i] < '0' || digits[i] > '9') return 0;
    value = value * 10 + (digits[i] - '0');
    if (value > int64_t{INT32_MAX} + 1) return 0;
  }
  if (negative) value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return 0;
  return static_cast<int32_t>(value);
}

int DecimalDigits(int64_t value) {
  int digits = 1;
  while (value >= 10) {
    value /= 10;
    ++digits;
  }
  return digits;
}

}  // namespace glyphdesk
