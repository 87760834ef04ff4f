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

/// One entry of a listing as it is read back from ListingEntries.
struct EntryView {
  std::string_view name;  // GBK, as shown
  bool is_folder = false;
  uint64_t size = 0;
  struct timespec modified = {};
};

/// The entries of one listing, kept small for folders of any size: the
/// shown names one after another in one buffer, a fixed record of 32 bytes
/// for each entry, sorted where they lie.
class ListingEntries {
 public:
  void Add(std::string_view name, bool is_folder, uint64_t size, const struct timespec& modified);
  void Add(const ListingEntry& entry) {
    Add(entry.name, entry.is_folder, entry.size, entry.modified);
  }
  size_t size() const { return records_.size(); }
  bool empty() const { return records_.empty(); }
  EntryView operator[](size_t i) const;

  /// Sorts by `order`, letter case ignored, ties by name and then in the
  /// order the entries were added. With no keys, by name.
  void Sort(const std::vector<SortKey>& order);

 private:
  struct Record {
    uint64_t size;
    int64_t seconds;
    uint32_t name_at;  // in names_; also the order the entries came in
    uint32_t nanoseconds;
    uint16_t name_length;
    bool is_folder;
  };
  EntryView View(const Record& record) const;

  std::string names_;
  std::vector<Record> records_;
};

/// Appends one entry line to `line`: "yyyy-mm-dd  hh:mm", an 18-byte field
/// of "    <DIR>" or the size right-aligned with "," separators, one space,
/// the name. Local time.
void AppendEntryLine(const EntryView& entry, std::string* line);
/// The entry line of one entry.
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
std::vector<std::string> SummaryLines(const ListingEntries& entries, uint64_t free_bytes);

/// A serial number made from the drive's host folder, the same on every run.
uint32_t VolumeSerial(char drive, std::string_view root_host);

}  // namespace glyphdesk::standin
