// GBK (code page 936) and UTF-8.
//
// Code page 936 here is the system's own table (iconv's "CP936" on POSIX, the
// system's 936 on Windows): its one-byte 0x80 is the euro sign, both ways.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace glyphdesk::platform {

/// UTF-8 to GBK. A character with no GBK form becomes "?". For texts of the
/// program's own; a name the user gives goes through Utf8ToGbkExactly.
std::string Utf8ToGbk(std::string_view utf8);
/// GBK to UTF-8. A byte sequence that is not GBK becomes U+FFFD.
std::string GbkToUtf8(std::string_view gbk);

/// UTF-8 to GBK with nothing changed on the way: every character to the one
/// GBK form that converts back to it. Nothing when some character has no
/// such form, when the bytes are not UTF-8, or when the conversion itself is
/// not to be had; a name is refused then, never turned into another name.
std::optional<std::string> Utf8ToGbkExactly(std::string_view utf8);

}  // namespace glyphdesk::platform
