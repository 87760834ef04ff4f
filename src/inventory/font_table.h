// The font table: the rows of the last listing, with the report's column
// widths. Every listing replaces it; the report, the code entry and the
// delete and restore screens read it afterwards.
//
// A fonts folder may hold a hundred thousand files, so a row is kept small:
// a few numbers in a fixed record, the date packed into one number, and the
// row's texts (its size digits and its name) in a text store shared by 1024
// rows at a time instead of a heap block of their own.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk {

/// A day as yyyy-mm-dd, such as 2008-04-14.
struct DateText {
  char bytes[10];
  std::string_view View() const { return std::string_view(bytes, sizeof bytes); }
};

/// One listed file, as the listing wrote it. The texts are views into the
/// table: good until the table next takes a row.
struct FontRow {
  /// The file name, whole and spaces included: it may be longer than a short
  /// text, so a command that cannot carry it whole refuses it.
  std::string_view name;
  DateText date;          ///< the day of the last change
  std::string_view size;  ///< the size in bytes, decimal digits without separators
  /// The catalogue row of the file name, 0 when the catalogue has none.
  int32_t known_font = 0;
  /// The row mark of the delete and restore screens; a listing leaves it alone.
  bool handled = false;
};

/// The report's column widths in bytes.
struct ColumnWidths {
  int32_t code = 0;  ///< the font code of a numbered report
  int32_t name = 0;
  int32_t date = 0;
  int32_t size = 0;
  int32_t common_name = 0;
};

class FontTable {
 public:
  /// The number of rows of the last listing: every file it named. Font code i
  /// (1..count) is Row(i). The rows grow with the listings and never shrink:
  /// the rows past `count` keep what an earlier listing left.
  int32_t count = 0;
  /// Some row of the last listing is in the catalogue.
  bool any_known = false;
  /// The widths the last listing measured.
  ColumnWidths widths;

  /// The row of font code `code`, 1 to the number of rows ever held.
  FontRow Row(int32_t code) const;
  std::string_view Name(int32_t code) const;

  /// Counts one more row and fills it, growing the rows when the listing is
  /// longer than every earlier one. `date` is yyyy-mm-dd, `size` decimal
  /// digits (at most a short text), `known_font` the catalogue row or 0. The
  /// row's mark stays as it was; a row new to the table starts unmarked.
  void AddRow(std::string_view name, std::string_view date, std::string_view size,
              int32_t known_font);

  /// Marks the row of `code` as handled by the delete or restore screen.
  void MarkHandled(int32_t code) { RecordOf(code).handled = true; }
  /// Takes the marks off every row, past the count too.
  void ClearMarks();

 private:
  static constexpr size_t kRowsPerStore = 1024;

  /// The fixed part of a row; its texts stand in the store of its 1024 rows,
  /// the size digits first, the name right behind them.
  struct RowRecord {
    uint32_t text_at = 0;      ///< where the row's texts begin in its store
    uint32_t name_length = 0;  ///< bytes
    uint32_t date = 0;         ///< yyyymmdd as one number
    int16_t known_font = 0;
    uint8_t size_length = 0;  ///< bytes; a short text's at most
    bool handled = false;
  };

  /// The texts of rows 1024 k + 1 to 1024 (k + 1). A row that takes new
  /// texts leaves its old ones behind as unused bytes until the store is
  /// written afresh.
  struct TextStore {
    std::string bytes;
    size_t used = 0;  ///< the bytes of the texts the rows point at
  };

  static size_t StoreOf(int32_t code) { return static_cast<size_t>(code - 1) / kRowsPerStore; }
  static size_t TextLength(const RowRecord& record) {
    return record.size_length + static_cast<size_t>(record.name_length);
  }
  RowRecord& RecordOf(int32_t code) {
    CheckCode(code);
    return records_[static_cast<size_t>(code - 1)];
  }
  const RowRecord& RecordOf(int32_t code) const {
    CheckCode(code);
    return records_[static_cast<size_t>(code - 1)];
  }
  /// A code outside the rows ever held is a fault of the caller: the program
  /// stops, naming the code, rather than read past the rows.
  void CheckCode(int32_t code) const {
    if (code < 1 || static_cast<size_t>(code) > records_.size()) NoSuchRow(code);
  }
  [[noreturn]] static void NoSuchRow(int32_t code);
  /// Writes `store` afresh with only the texts its rows point at.
  void Compact(size_t store);

  /// Font code i is records_[i - 1]. A deque, so that a listing of many
  /// files grows the table without moving it whole (which would hold it
  /// twice for a moment).
  std::deque<RowRecord> records_;
  std::vector<TextStore> stores_;
};

}  // namespace glyphdesk
