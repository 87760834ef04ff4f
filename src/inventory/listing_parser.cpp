#include "inventory/listing_parser.h"

#include <algorithm>
#include <iterator>
#include <string>
#include <string_view>

#include "common/numbers.h"
#include "inventory/catalogue.h"
#include "inventory/font_table.h"

namespace glyphdesk {

namespace {

constexpr int kHeadingLines = 5;
/// Bytes 1-17 of an entry line: the date, two spaces and the time.
constexpr long kDateAndTime = 17;
constexpr long kDateLength = 10;

/// The starting widths: the byte lengths of the report's column headings.
constexpr int32_t kCodeHeadingWidth = 4;
constexpr int32_t kNameHeadingWidth = 10;
constexpr int32_t kDateHeadingWidth = 12;
constexpr int32_t kSizeHeadingWidth = 8;
constexpr int32_t kCommonNameHeadingWidth = 8;

void Raise(int32_t& width, size_t length) {
  width = std::max(width, static_cast<int32_t>(length));
}

/// The bytes of the size at the start of `rest`: digits and separators.
size_t SizeLength(std::string_view rest) {
  const auto is_size_byte = [](char byte) { return (byte >= '0' && byte <= '9') || byte == ','; };
  return static_cast<size_t>(std::find_if_not(rest.begin(), rest.end(), is_size_byte) -
                             rest.begin());
}

/// Whether `upper_needle` (capitals) occurs in `line` with its letters a to z
/// taken as capitals; the line is not copied.
bool ContainsUpperCased(std::string_view line, std::string_view upper_needle) {
  const auto upper = [](char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<char>(byte - 'a' + 'A') : byte;
  };
  return std::search(line.begin(), line.end(), upper_needle.begin(), upper_needle.end(),
                     [&](char a, char b) { return upper(a) == b; }) != line.end();
}

/// Fills a new row of `table` from an entry line.
void AddRow(FontTable& table, const ShortText& line) {
  FontRow& font = table.AddRow();
  ColumnWidths& widths = table.widths;
  font.date = line.Copy(1, kDateLength);

  std::string_view rest = line.View().substr(std::min<size_t>(line.Length(), kDateAndTime));
  rest.remove_prefix(std::min(rest.size(), rest.find_first_not_of(' ')));
  const std::string_view size_text = rest.substr(0, SizeLength(rest));
  // The size, and the one space that parts it from the name.
  rest.remove_prefix(std::min(rest.size(), size_text.size() + 1));
  font.name = ShortText(rest);

  font.known_font = FindKnownFont(font.name.View());
  if (font.known_font != 0) {
    table.any_known = true;
    Raise(widths.common_name, CommonName(font.known_font).Length());
  }
  Raise(widths.name, font.name.Length());

  std::string digits;
  std::copy_if(size_text.begin(), size_text.end(), std::back_inserter(digits),
               [](char byte) { return byte != ','; });
  font.size = ShortText(digits);
  Raise(widths.size, font.size.Length());
}

}  // namespace

void ParseListing(TextFile& listing, Report report) {
  FontTable& table = state::font_table;
  ColumnWidths& widths = table.widths;
  table.count = 0;
  widths.name = kNameHeadingWidth;
  widths.date = kDateHeadingWidth;
  widths.size = kSizeHeadingWidth;
  widths.common_name = kCommonNameHeadingWidth;
  if (report == Report::kNumbered) widths.code = kCodeHeadingWidth;
  table.any_known = false;

  for (int heading = 0; heading < kHeadingLines; ++heading) listing.ReadLine();

  for (;;) {
    const ShortText line = listing.ReadLine();
    // The summary line begins with a space. An empty line is no entry either,
    // and it is also what every read at the end of the file gives.
    if (line.Empty() || line.At(1) == ' ') break;
    // Directories, the folder's own "." and "..", and the capture's work
    // file, wherever those marks stand and in any letter case.
    if (ContainsUpperCased(line.View(), "<DIR>") || ContainsUpperCased(line.View(), "TMP.TXT")) {
      continue;
    }
    // The table is full: the rest of the entries is read and dropped.
    if (table.count == kMaxFonts) continue;
    AddRow(table, line);
  }

  Raise(widths.code, static_cast<size_t>(DecimalDigits(table.count)));
}

}  // namespace glyphdesk
