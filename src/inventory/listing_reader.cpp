#include "inventory/listing_reader.h"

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

}  // namespace

bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return gbk::SameIgnoringCase(a, b);
}

ListingLine ReadListingLine(std::string_view line, ListedEntry* entry) {
  Fields fields{line};
  fields.SkipSpaces();
  const std::string_view first = fields.Word();
  // The summary counts the files: a number, then a word.
  if (IsSize(first) && fields.SkipSpaces() > 0 && !fields.AtEnd()) return ListingLine::kSummary;

  fields = Fields{line};
  fields.SkipSpaces();
  ShortText date;
  if (!ReadDate(fields.Word(), &date)) return ListingLine::kOther;
  const size_t gap = fields.SkipSpaces();
  if (gap == 0 || !IsTime(fields.Word())) return ListingLine::kOther;
  // A time right-aligned in a field wider than itself: the layout whose name
  // stands two spaces behind the size.
  const size_t name_gap = gap > 2 ? 2 : 1;
  if (fields.SkipSpaces() == 0) return ListingLine::kOther;
  std::string_view word = fields.Word();
  if (IsHalfDay(word)) {
    if (fields.SkipSpaces() == 0) return ListingLine::kOther;
    word = fields.Word();
  }

  entry->after_size = fields.at;
  if (IsFolderMark(word)) {
    fields.SkipSpaces();
    entry->name.assign(line.substr(fields.at));
    entry->date = date;
    entry->size = ShortText();
    entry->is_folder = true;
    return ListingLine::kEntry;
  }
  if (!IsSize(word)) return ListingLine::kOther;
  // The name begins right behind the spaces that part it from the size, so a
  // name that itself begins with a space keeps it.
  const size_t name_at = fields.at + name_gap;
  if (name_at >= line.size() ||
      line.substr(fields.at, name_gap) != std::string_view("  ", name_gap)) {
    return ListingLine::kOther;
  }
  entry->name.assign(line.substr(name_at));
  entry->date = date;
  std::string digits;
  std::copy_if(word.begin(), word.end(), std::back_inserter(digits),
               [](char byte) { return byte != ','; });
  entry->size = ShortText(digits);
  entry->is_folder = false;
  return ListingLine::kEntry;
}

bool IsEntryOfFile(std::string_view line, std::string_view name, ListedEntry* entry) {
  if (name.empty() || ReadListingLine(line, entry) != ListingLine::kEntry || entry->is_folder) {
    return false;
  }
  if (line.size() < entry->after_size + 1 + name.size()) return false;
  const size_t name_at = line.size() - name.size();
  const std::string_view gap = line.substr(entry->after_size, name_at - entry->after_size);
  if (gap.find_first_not_of(' ') != std::string_view::npos) return false;
  if (!SameIgnoringCase(line.substr(name_at), name)) return false;
  entry->name.assign(line.substr(name_at));
  return true;
}

bool ListingReader::Next(ListedEntry* entry) {
  while (end_ == ListingEnd::kNotYet) {
    if (file_.Eof()) {
      end_ = any_line_ && !any_entry_ ? ListingEnd::kNoFolder : ListingEnd::kCut;
      break;
    }
    file_.ReadWholeLine(&line_);
    any_line_ = true;
    switch (ReadListingLine(line_, entry)) {
      case ListingLine::kEntry:
        any_entry_ = true;
        TakeNameFromColumn(entry);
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

void ListingReader::TakeNameFromColumn(ListedEntry* entry) {
  // The folder's own entry "." stands where every name of the listing
  // begins, whatever spaces the layout puts before the names.
  if (entry->is_folder && entry->name == ".") {
    name_column_ = line_.size() - 1;
    return;
  }
  // A size wider than its field pushes the name past the column: the
  // layout's own gap then tells where the name begins.
  if (name_column_ == std::string::npos || name_column_ >= line_.size() ||
      name_column_ <= entry->after_size) {
    return;
  }
  const std::string_view gap =
      std::string_view(line_).substr(entry->after_size, name_column_ - entry->after_size);
  if (gap.find_first_not_of(' ') != std::string_view::npos) return;
  entry->name.assign(line_, name_column_, std::string::npos);
}

}  // namespace glyphdesk
