// GBK (code page 936) and UTF-8 on the host, through iconv. Where the host
// has no conversion between the two (the C library's conversion modules
// missing), every byte outside ASCII converts as a character with no form,
// so that no name passes through changed, and ConversionProblem says why.
#pragma once

#include <string>
#include <string_view>

namespace glyphdesk::host {

/// UTF-8 to GBK. A character with no GBK form becomes "?".
std::string Utf8ToGbk(std::string_view utf8);
/// GBK to UTF-8. A byte sequence that is not GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);
/// Why text outside ASCII cannot be converted on this host, one line of
/// English naming the conversion and the system's reason; "" when it can.
std::string ConversionProblem();

}  // namespace glyphdesk::host
