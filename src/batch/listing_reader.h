// The listing reader: the lines of a dir listing taken apart by their fields,
// for the listing parser and the presence check alike.
//
// A listing is a heading (the volume, its serial number, the folder, empty
// lines), one line per entry, and a summary that counts the files. An entry
// line holds, parted by spaces: the date, the time (with AM or PM in a 12-hour
// layout), either a folder mark such as "<DIR>" or the size with "," between
// the thousands, and the name to the end of the line. The layouts read:
//
//   2008-04-14  20:00        10,512,288 simsun.ttc     (Windows, yyyy-mm-dd)
//   2008/04/14  20:00        10,512,288 simsun.ttc     (Windows, yyyy/mm/dd)
//   04/14/2008  08:00 PM        10,512,288 simsun.ttc  (Windows, mm/dd/yyyy)
//    2008/4/14     20:00    10,512,288  simsun.ttc     (Wine, yyyy/m/d)
//    4/14/2008   8:00 PM    10,512,288  simsun.ttc     (Wine, m/d/yyyy)
//
// Where a name begins is told by each line itself: by where its size ends or
// its folder mark stands behind the time. Windows puts the name one space
// behind the size, Wine two; the spaces past those belong to the name. The
// summary's first field is a count: "2 个文件", "2 File(s)" or "2 files".
#pragma once

#include <string>
#include <string_view>

#include "common/short_text.h"
#include "common/text_file.h"

namespace glyphdesk {

/// One entry of a listing.
struct ListedEntry {
  std::string name;  ///< whole, spaces included
  ShortText date;    ///< yyyy-mm-dd, whatever the layout wrote
  ShortText size;    ///< decimal digits without separators; empty for a folder
  bool is_folder = false;
};

/// Whose layout an entry line is in, as far as the line tells.
enum class EntryLayout {
  kUnknown,  ///< no known layout: the name begins behind the spaces
  kWindows,
  kWine,
  kEither,  ///< a line that reads alike in both
};

/// What a line of a listing is.
enum class ListingLine {
  kOther,    ///< a heading line, an empty line, or one of no known layout
  kEntry,    ///< an entry: `entry` holds it
  kSummary,  ///< the first summary line: the entries are over
};

/// Takes `line` apart; fills `entry` for an entry line only. `layout`, when
/// given, carries the layout from line to line of one listing: a line that
/// tells it sets it, and a line that reads alike in both is read in it.
ListingLine ReadListingLine(std::string_view line, ListedEntry* entry,
                            EntryLayout* layout = nullptr);

/// Whether `line` is the entry of a file called `name` (letter case
/// ignored), its name read as every listing's is. Fills `entry` (with the
/// name as the line writes it) when it is.
bool IsEntryOfFile(std::string_view line, std::string_view name, ListedEntry* entry);

/// How the entries of a listing ended.
enum class ListingEnd {
  kNotYet,    ///< entries may still come
  kSummary,   ///< at the summary line: the listing is whole
  kNoFolder,  ///< a heading with no entry and no summary: dir found no such folder
  kCut,       ///< the end of the file (or an empty file) before the summary line
};

/// Reads the entries of a listing file one after the other, passing over the
/// heading and every line that is no entry. Nothing after the summary line is
/// read.
class ListingReader {
 public:
  /// `file` is open for reading, at the listing's first line.
  explicit ListingReader(TextFile& file) : file_(file) {}

  /// The next entry, folders included; false once the entries are over.
  bool Next(ListedEntry* entry);
  /// After Next gave false: how the entries ended.
  ListingEnd End() const { return end_; }

 private:
  TextFile& file_;
  /// The layout the lines read so far told.
  EntryLayout layout_ = EntryLayout::kUnknown;
  std::string line_;  ///< the line read last, its room used again for the next
  ListingEnd end_ = ListingEnd::kNotYet;
  bool any_line_ = false;
  bool any_entry_ = false;
};

/// Whether `a` and `b` are the same with the ASCII letters taken as
/// capitals; the second byte of a two-byte GBK character is never a letter.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace glyphdesk
