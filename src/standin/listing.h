// The directory listing: entries, their orders and the lines of the layout
// the tool's listing parser reads back byte for byte.
#pragma once

#include <time.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk::standin {

struct ListingEntry {
  std::string name;  // GBK, as shown
  bool is_folder = false;
  uint64_t size = 0;
  struct timespec modified = {};
};

/// A sort order as "/o:" gives it: a sequence of keys, each optionally
/// reversed. N name, S size, E extension, D date and time, G folders first.
struct SortKey {
  char key = 'N';
  bool reversed = false;
};

/// Parses the letters after "/o" (with or without ":"); an empty text is
/// "GN", as for a bare "/o". False for a letter that is no order.
bool ParseSortOrder(std::string_view letters, std::vector<SortKey>* order);

/// Sorts the entries by `order`, letter case ignored, ties by name. With no
/// keys the entries are sorted by name.
void SortEntries(std::vector<ListingEntry>& entries, const std::vector<SortKey>& order);

/// One entry line: "yyyy-mm-dd  hh:mm", an 18-byte field of "    <DIR>" or
/// the size right-aligned with "," separators, one space, the name. Local
/// time.
std::string EntryLine(const ListingEntry& entry);

struct ListingHeading {
  char drive = 'C';
  uint32_t serial = 0;
  std::string folder;  // GBK Windows path
};

/// The five heading lines.
std::vector<std::string> HeadingLines(const ListingHeading& heading);

/// The two summary lines for the listed entries ("." and ".." count as
/// folders).
std::vector<std::string> SummaryLines(const std::vector<ListingEntry>& entries,
                                      uint64_t free_bytes);

/// A serial number made from the drive's host folder, the same on every run.
uint32_t VolumeSerial(char drive, std::string_view root_host);

}  // namespace glyphdesk::standin
