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

bool FileIsPresent(const ShortText& name) {
  RunCommand("Dir >Path.Txt");
  TextFile listing;
  listing.Reset("Path.txt");
  const bool found = ListingNamesFile(listing, name.View());
  listing.Close();
  RunCommand("del Path.Txt");
  Con().ClrScr();
  return found;
}

std::optional<ShortText> FileSizeInFolder(std::string_view folder, std::string_view name) {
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
