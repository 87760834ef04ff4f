#include "batch/listing_reader.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "host/gbk_rules.h"

namespace glyphdesk {

namespace {

bool IsDigit(char byte) {
  return byte >= '0' && byte <= '9';
}

/// A cursor over the line, field by field.
struct Fields {
  std::string_view line;
  size_t at = 0;

  /// Passes over spaces; gives how many.
  size_t SkipSpaces() {
    const size_t from = at;
    while (at < line.size() && line[at] == ' ') ++at;
    return at - from;
  }
  /// The bytes up to the next space or the end of the line.
  std::string_view Word() {
    const size_t from = at;
    while (at < line.size() && line[at] != ' ') ++at;
    return line.substr(from, at - from);
  }
  bool AtEnd() const { return at >= line.size(); }
};

/// Reads a number of 1 to `longest` digits at the start of `text`.
bool TakeNumber(std::string_view& text, size_t longest, int* value, size_t* digits) {
  size_t count = 0;
  int number = 0;
  while (count < text.size() && IsDigit(text[count])) {
    if (++count > longest) return false;
    number = number * 10 + (text[count - 1] - '0');
  }
  if (count == 0) return false;
  text.remove_prefix(count);
  *value = number;
  *digits = count;
  return true;
}

/// A date of three numbers parted by "-" or "/": year first (four digits) or
/// month, day and year (four digits last). Written as yyyy-mm-dd.
bool ReadDate(std::string_view word, ShortText* date) {
  std::array<int, 3> parts{};
  std::array<size_t, 3> digits{};
  char separator = 0;
  for (size_t i = 0; i < 3; ++i) {
    if (i > 0) {
      if (word.empty() || (word[0] != '-' && word[0] != '/')) return false;
      if (separator != 0 && word[0] != separator) return false;
      separator = word[0];
      word.remove_prefix(1);
    }
    if (!TakeNumber(word, 4, &parts[i], &digits[i])) return false;
  }
  if (!word.empty()) return false;
  int year, month, day;
  if (digits[0] == 4 && digits[1] <= 2 && digits[2] <= 2) {
    year = parts[0], month = parts[1], day = parts[2];
  } else if (digits[2] == 4 && digits[0] <= 2 && digits[1] <= 2) {
    month = parts[0], day = parts[1], year = parts[2];
  } else {
    return false;
  }
  if (month < 1 || month > 12 || day < 1 || day > 31) return false;
  char text[11];
  const auto put = [&text](size_t at, int value, size_t width) {
    for (size_t i = width; i-- > 0; value /= 10) text[at + i] = static_cast<char>('0' + value % 10);
  };
  put(0, year, 4);
  text[4] = '-';
  put(5, month, 2);
  text[7] = '-';
  put(8, day, 2);
  *date = ShortText(std::string_view(text, 10));
  return true;
}

/// h:mm or hh:mm.
bool IsTime(std::string_view word) {
  const size_t colon = word.find(':');
  if ((colon != 1 && colon != 2) || word.size() != colon + 3) return false;
  for (size_t i = 0; i < word.size(); ++i) {
    if (i != colon && !IsDigit(word[i])) return false;
  }
  return true;
}

bool IsHalfDay(std::string_view word) {
  return SameIgnoringCase(word, "AM") || SameIgnoringCase(word, "PM");
}

/// The marks a listing writes for a folder and for a link to a folder.
bool IsFolderMark(std::string_view word) {
  return word == "<DIR>" || word == "<JUNCTION>" || word == "<SYMLINKD>";
}

/// Digits with "," between them; at least one digit.
bool IsSize(std::string_view word) {
  return !word.empty() && IsDigit(word.front()) && IsDigit(word.back()) &&
         std::all_of(word.begin(), word.end(), [](char c) { return IsDigit(c) || c == ','; });
}

// Where the fields behind the time stand, counted from the time's end (its
// AM or PM included).
//
// The Windows layout: the size right-aligned in the 18 bytes behind the time,
// one space, the name; a folder's mark 4 bytes behind the time.
constexpr size_t kWindowsSizeField = 18;
constexpr size_t kWindowsNameGap = 1;
constexpr size_t kWindowsMarkOffset = 4;
// Wine's layout: 4 spaces, the size right-aligned in 10 bytes (as wide as it
// is when longer), two spaces, the name; a folder's mark 2 bytes behind the
// time.
constexpr size_t kWineSizeLead = 4;
constexpr size_t kWineSizeWidth = 10;
constexpr size_t kWineNameGap = 2;
constexpr size_t kWineMarkOffset = 2;

/// The column of a folder's name, and of a file's whose size fits its field.
size_t NameColumn(EntryLayout layout) {
  return layout == EntryLayout::kWine ? kWineSizeLead + kWineSizeWidth + kWineNameGap
                                      : kWindowsSizeField + kWindowsNameGap;
}

/// The layout a folder line shows by where its mark stands.
EntryLayout LayoutOfFolderLine(size_t mark_offset) {
  if (mark_offset == kWindowsMarkOffset) return EntryLayout::kWindows;
  if (mark_offset == kWineMarkOffset) return EntryLayout::kWine;
  return EntryLayout::kUnknown;
}

/// The layout a file line shows by where its size ends. Only a size of 14
/// bytes (eleven digits) ends at the same place in both.
EntryLayout LayoutOfFileLine(size_t time_end, size_t size_end, size_t size_length) {
  const size_t span = size_end - time_end;
  const bool windows = span == kWindowsSizeField;
  const bool wine = span == kWineSizeLead + std::max(kWineSizeWidth, size_length);
  if (windows && wine) return EntryLayout::kEither;
  if (windows) return EntryLayout::kWindows;
  if (wine) return EntryLayout::kWine;
  return EntryLayout::kUnknown;
}

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return gbk::SameIgnoringCase(a, b);
}

ListingLine ReadListingLine(std::string_view line, ListedEntry* entry, EntryLayout* layout) {
  Fields fields{line};
  fields.SkipSpaces();
  const std::string_view first = fields.Word();
  // The summary counts the files: a number, then a word.
  if (IsSize(first) && fields.SkipSpaces() > 0 && !fields.AtEnd()) return ListingLine::kSummary;

  fields = Fields{line};
  fields.SkipSpaces();
  ShortText date;
  if (!ReadDate(fields.Word(), &date)) return ListingLine::kOther;
  if (fields.SkipSpaces() == 0 || !IsTime(fields.Word())) return ListingLine::kOther;
  size_t time_end = fields.at;
  if (fields.SkipSpaces() == 0) return ListingLine::kOther;
  size_t field_at = fields.at;
  std::string_view word = fields.Word();
  if (IsHalfDay(word)) {
    time_end = fields.at;
    if (fields.SkipSpaces() == 0) return ListingLine::kOther;
    field_at = fields.at;
    word = fields.Word();
  }
  const size_t field_end = fields.at;

  const bool is_folder = IsFolderMark(word);
  if (!is_folder && !IsSize(word)) return ListingLine::kOther;
  const EntryLayout told = is_folder ? LayoutOfFolderLine(field_at - time_end)
                                     : LayoutOfFileLine(time_end, field_end, word.size());
  EntryLayout used = told;
  if (layout != nullptr) {
    if (told == EntryLayout::kWindows || told == EntryLayout::kWine) *layout = told;
    if (told == EntryLayout::kEither && *layout != EntryLayout::kUnknown) used = *layout;
  }
  if (used == EntryLayout::kEither) {
    // A name of its own beginning with a space is rarer than the layout whose
    // names stand two spaces behind the size.
    used = field_end + 1 < line.size() && line[field_end + 1] == ' ' ? EntryLayout::kWine
                                                                     : EntryLayout::kWindows;
  }

  size_t name_at;
  if (used == EntryLayout::kUnknown) {
    // No layout known: the name begins behind the spaces.
    fields.SkipSpaces();
    name_at = fields.at;
  } else if (is_folder) {
    name_at = time_end + NameColumn(used);
  } else {
    name_at = field_end + (used == EntryLayout::kWine ? kWineNameGap : kWindowsNameGap);
  }
  // Nothing but spaces between the field and the name, and a name.
  if (name_at >= line.size() || name_at <= field_end ||
      line.substr(field_end, name_at - field_end).find_first_not_of(' ') !=
          std::string_view::npos) {
    return ListingLine::kOther;
  }
  entry->name.assign(line.substr(name_at));
  entry->date = date;
  entry->is_folder = is_folder;
  std::string digits;
  if (!is_folder) {
    std::copy_if(word.begin(), word.end(), std::back_inserter(digits),
                 [](char byte) { return byte != ','; });
  }
  entry->size = ShortText(digits);
  return ListingLine::kEntry;
}

bool IsEntryOfFile(std::string_view line, std::string_view name, ListedEntry* entry) {
  return !name.empty() && ReadListingLine(line, entry) == ListingLine::kEntry &&
         !entry->is_folder && SameIgnoringCase(entry->name, name);
}

bool ListingReader::Next(ListedEntry* entry) {
  while (end_ == ListingEnd::kNotYet) {
    if (file_.Eof()) {
      end_ = any_line_ && !any_entry_ ? ListingEnd::kNoFolder : ListingEnd::kCut;
      break;
    }
    file_.ReadWholeLine(&line_);
    any_line_ = true;
    switch (ReadListingLine(line_, entry, &layout_)) {
      case ListingLine::kEntry:
        any_entry_ = true;
        return true;
      case ListingLine::kSummary:
        end_ = ListingEnd::kSummary;
        break;
      case ListingLine::kOther:
        break;
    }
  }
  return false;
}

}  // namespace glyphdesk
