// GBK (code page 936) and UTF-8 on the host, through iconv.
#pragma once

#include <string>
#include <string_view>

namespace glyphdesk::host {

/// UTF-8 to GBK. A character with no GBK form becomes "?".
std::string Utf8ToGbk(std::string_view utf8);
/// GBK to UTF-8. A byte sequence that is not GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

/// "" when iconv converts between UTF-8 and CP936 here, both ways; else why
/// not, one line of English. Without the conversion every GBK text would go
/// out unconverted, so a program checks this before its first one.
std::string GbkConversionProblem();
/// The same check for the iconv conversion `from` -> `to`.
std::string ConversionProblem(const char* to, const char* from);

}  // namespace glyphdesk::host
