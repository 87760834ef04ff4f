#include "inventory/presence_check.h"

#include "services/command_runner.h"
#include "services/console.h"

namespace glyphdesk {

namespace {

/// Bytes 22-26 of a directory's line.
constexpr long kDirectoryMarkStart = 22;
constexpr long kDirectoryMarkLength = 5;
/// Where the spaces before the size begin.
constexpr size_t kSizeColumn = 18;

bool IsDigit(unsigned char byte) {
  return byte >= '0' && byte <= '9';
}

/// yyyy-mm-dd in bytes 1 to 10.
bool HasDateForm(const ShortText& line) {
  for (size_t position = 1; position <= 10; ++position) {
    const bool dash = position == 5 || position == 8;
    const unsigned char byte = line.At(position);
    if (dash ? byte != '-' : !IsDigit(byte)) return false;
  }
  return true;
}

bool IsDirectoryLine(const ShortText& line) {
  return line.Copy(kDirectoryMarkStart, kDirectoryMarkLength).Upper() == ShortText("<DIR>");
}

/// The name of an entry line: what follows the spaces, the size and one space
/// from byte 18 on.
ShortText ListedName(const ShortText& line) {
  size_t position = kSizeColumn;
  while (line.At(position) == ' ') ++position;
  while (IsDigit(line.At(position)) || line.At(position) == ',') ++position;
  return line.Copy(static_cast<long>(position) + 1, ShortText::kMaxLength);
}

}  // namespace

bool ListingNamesFile(TextFile& listing, const ShortText& name) {
  ShortText line;
  do {
    // The heading may run to the end of the file: the listing is then empty.
    if (listing.Eof()) return false;
    line = listing.ReadLine();
  } while (!HasDateForm(line));

  const ShortText wanted = name.Upper();
  // A read at the end of the file gives an empty line, which has no date and
  // so ends the entries too.
  for (; HasDateForm(line) || IsDirectoryLine(line); line = listing.ReadLine()) {
    if (IsDirectoryLine(line)) continue;
    if (ListedName(line).Upper() == wanted) return true;
  }
  return false;
}

bool FileIsPresent(const ShortText& name) {
  RunCommand("Dir >Path.Txt");
  TextFile listing;
  listing.Reset("Path.txt");
  const bool found = ListingNamesFile(listing, name);
  listing.Close();
  RunCommand("del Path.Txt");
  Con().ClrScr();
  return found;
}

}  // namespace glyphdesk
