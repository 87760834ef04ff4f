#include "inventory/presence_check.h"

#include <string>

#include "inventory/listing_reader.h"
#include "services/command_runner.h"
#include "services/console.h"

namespace glyphdesk {

bool ListingNamesFile(TextFile& listing, std::string_view name) {
  return ListedFileSize(listing, name).has_value();
}

std::optional<ShortText> ListedFileSize(TextFile& listing, std::string_view name) {
  ListingReader reader(listing);
  ListedEntry entry;
  while (reader.Next(&entry)) {
    if (!entry.is_folder && SameIgnoringCase(entry.name, name)) return entry.size;
  }
  return std::nullopt;
}

namespace {

/// Runs `listing_command`, which lists into Path.Txt, and gives the listed
/// size of the file `name` in it; Path.Txt is gone afterwards.
std::optional<ShortText> ListedSizeAfter(std::string_view listing_command, const char* open_as,
                                         std::string_view name) {
  RunCommandLine(listing_command);
  TextFile listing;
  listing.Reset(open_as);
  std::optional<ShortText> size = ListedFileSize(listing, name);
  listing.Close();
  RunCommand("del Path.Txt");
  return size;
}

}  // namespace

bool FileIsPresent(const ShortText& name) {
  const bool found = ListedSizeAfter("Dir >Path.Txt", "Path.txt", name.View()).has_value();
  Con().ClrScr();
  return found;
}

std::optional<ShortText> FileSizeInFolder(std::string_view folder, std::string_view name) {
  // A missing folder gives a listing without entries; its message goes to
  // the screen, which the runner clears.
  return ListedSizeAfter("dir \"" + std::string(folder) + "\" >Path.Txt", "Path.Txt", name);
}

}  // namespace glyphdesk
