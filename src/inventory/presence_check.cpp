#include "inventory/presence_check.h"

#include <string>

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

/// An entry line's size and name: from byte 18 on, spaces, the size (digits
/// and separators), one space and the name.
struct ListedEntry {
  ShortText size;  // digits only
  ShortText name;
};

ListedEntry ListedEntryOf(const ShortText& line) {
  size_t position = kSizeColumn;
  while (line.At(position) == ' ') ++position;
  ListedEntry entry;
  for (; IsDigit(line.At(position)) || line.At(position) == ','; ++position) {
    if (line.At(position) != ',') entry.size += static_cast<char>(line.At(position));
  }
  entry.name = line.Copy(static_cast<long>(position) + 1, ShortText::kMaxLength);
  return entry;
}

}  // namespace

bool ListingNamesFile(TextFile& listing, const ShortText& name) {
  return ListedFileSize(listing, name).has_value();
}

std::optional<ShortText> ListedFileSize(TextFile& listing, const ShortText& name) {
  ShortText line;
  do {
    // The heading may run to the end of the file: the listing is then empty.
    if (listing.Eof()) return std::nullopt;
    line = listing.ReadLine();
  } while (!HasDateForm(line));

  const ShortText wanted = name.Upper();
  // A read at the end of the file gives an empty line, which has no date and
  // so ends the entries too.
  for (; HasDateForm(line) || IsDirectoryLine(line); line = listing.ReadLine()) {
    if (IsDirectoryLine(line)) continue;
    ListedEntry entry = ListedEntryOf(line);
    if (entry.name.Upper() == wanted) return entry.size;
  }
  return std::nullopt;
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

std::optional<ShortText> FileSizeInFolder(std::string_view folder, const ShortText& name) {
  // A missing folder gives a listing without entries; its message goes to
  // the screen, which the runner clears.
  RunCommandLine("dir \"" + std::string(folder) + "\" >Path.Txt");
  TextFile listing;
  listing.Reset("Path.Txt");
  std::optional<ShortText> size = ListedFileSize(listing, name);
  listing.Close();
  RunCommand("del Path.Txt");
  return size;
}

}  // namespace glyphdesk
