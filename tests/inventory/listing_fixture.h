// Listings in the layout the command interpreter's dir writes, for the tests
// of the inventory: five heading lines, one line per entry, two summary lines.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/screen.h"

namespace glyphdesk::testing {

/// `bytes` with "," between every three digits from the right: 10,512,288.
inline std::string WithSeparators(uint64_t bytes) {
  std::string digits = std::to_string(bytes);
  for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3) {
    digits.insert(static_cast<size_t>(at), ",");
  }
  return digits;
}

/// A file's line: the size right-aligned to byte 35, the name from byte 37.
inline std::string FileLine(std::string_view date, std::string_view time, std::string_view size,
                            std::string_view name) {
  std::string line = std::string(date) + "  " + std::string(time);
  line.append(size.size() < 18 ? 18 - size.size() : 0, ' ');
  line += size;
  line += ' ';
  line += name;
  return line;
}
inline std::string FileLine(std::string_view date, std::string_view name, uint64_t bytes) {
  return FileLine(date, "12:00", WithSeparators(bytes), name);
}

/// A directory's line: "<DIR>" at bytes 22-26, the name from byte 37.
inline std::string DirLine(std::string_view date, std::string_view name) {
  return std::string(date) + "  20:00    <DIR>          " + std::string(name);
}

/// A whole listing, every line ended by CR LF (GBK heading and summary).
/// The five heading lines.
inline std::string ListingHeading() {
  return GbkOf(
      " 驱动器 C 中的卷没有标签。\r\n"
      " 卷的序列号是 5C2A-91F0\r\n"
      "\r\n"
      " C:\\Windows\\Fonts 的目录\r\n"
      "\r\n");
}

inline std::string Listing(const std::vector<std::string>& entries) {
  std::string text = ListingHeading();
  for (const std::string& entry : entries) text += entry + "\r\n";
  text += GbkOf("               " + std::to_string(entries.size()) +
                " 个文件     10,524,633 字节\r\n"
                "               2 个目录  1,024 可用字节\r\n");
  return text;
}

/// The entry lines of a listing of two fonts: the folder itself, simsun.ttc,
/// My Font.ttf and the capture's own work file.
inline std::vector<std::string> TwoFontEntries(std::string_view simsun = "simsun.ttc") {
  return {DirLine("2008-04-14", "."), FileLine("2004-08-04", simsun, 10512288),
          FileLine("2006-11-02", "My Font.ttf", 12345), FileLine("2008-04-14", "tmp.txt", 0)};
}

}  // namespace glyphdesk::testing
