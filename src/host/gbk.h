// GBK (code page 936) and UTF-8 on the host, through iconv.
#pragma once

#include <string>
#include <string_view>

namespace glyphdesk::host {

/// UTF-8 to GBK. A character with no GBK form becomes "?".
std::string Utf8ToGbk(std::string_view utf8);
/// GBK to UTF-8. A byte sequence that is not GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

}  // namespace glyphdesk::host
