#include "inventory/font_table.h"

#include <algorithm>

#include "common/runtime_error.h"
#include "common/short_text.h"
#include "platform/files.h"

namespace glyphdesk {

namespace {

/// The digits of `text` from `at`, `count` of them, as a number.
uint32_t DigitsAt(std::string_view text, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = at; i < at + count && i < text.size(); ++i) {
    value = value * 10 + static_cast<uint32_t>(text[i] - '0');
  }
  return value;
}

/// yyyy-mm-dd as the number yyyymmdd.
uint32_t PackDate(std::string_view date) {
  return DigitsAt(date, 0, 4) * 10000 + DigitsAt(date, 5, 2) * 100 + DigitsAt(date, 8, 2);
}

/// The number yyyymmdd as yyyy-mm-dd.
DateText UnpackDate(uint32_t packed) {
  DateText date;
  for (size_t i = sizeof date.bytes; i-- > 0;) {
    if (i == 4 || i == 7) {
      date.bytes[i] = '-';
    } else {
      date.bytes[i] = static_cast<char>('0' + packed % 10);
      packed /= 10;
    }
  }
  return date;
}

}  // namespace

void FontTable::NoSuchRow(int32_t code) {
  throw FailureFor(Gbk(u8"字体表中没有编号为 ").Str() + std::to_string(code) + Gbk(u8" 的行").Str(),
                   platform::win_error::kInvalidParameter);
}

FontRow FontTable::Row(int32_t code) const {
  const RowRecord& record = RecordOf(code);
  const char* text = stores_[StoreOf(code)].bytes.data() + record.text_at;
  FontRow row;
  row.size = std::string_view(text, record.size_length);
  row.name = std::string_view(text + record.size_length, record.name_length);
  row.date = UnpackDate(record.date);
  row.known_font = record.known_font;
  row.handled = record.handled;
  return row;
}

std::string_view FontTable::Name(int32_t code) const {
  const RowRecord& record = RecordOf(code);
  return std::string_view(stores_[StoreOf(code)].bytes.data() + record.text_at + record.size_length,
                          record.name_length);
}

void FontTable::AddRow(std::string_view name, std::string_view date, std::string_view size,
                       int32_t known_font) {
  ++count;
  const size_t store_index = StoreOf(count);
  if (stores_.size() <= store_index) stores_.resize(store_index + 1);
  TextStore& store = stores_[store_index];
  if (records_.size() < static_cast<size_t>(count)) records_.resize(static_cast<size_t>(count));

  RowRecord& record = RecordOf(count);
  size = size.substr(0, ShortText::kMaxLength);
  const size_t old_length = TextLength(record);
  const size_t length = size.size() + name.size();
  // Texts that fit where the row's texts stood take their place, so that a
  // listing of the same folder again writes over the last one; longer texts
  // go to the end of the store and leave the old ones unused.
  if (length > old_length) {
    record.text_at = static_cast<uint32_t>(store.bytes.size());
    store.bytes.resize(store.bytes.size() + length);
  }
  char* text = store.bytes.data() + record.text_at;
  size.copy(text, size.size());
  name.copy(text + size.size(), name.size());
  record.size_length = static_cast<uint8_t>(size.size());
  record.name_length = static_cast<uint32_t>(name.size());
  store.used = store.used - old_length + length;
  record.date = PackDate(date);
  record.known_font = static_cast<int16_t>(known_font);

  // A store whose last row is written is written afresh when it holds unused
  // bytes or room to grow, and so is a store that short listings one after
  // the other fill with more unused bytes than used ones.
  const size_t unused = store.bytes.size() - store.used;
  const bool last_row = static_cast<size_t>(count) % kRowsPerStore == 0;
  if ((last_row && (unused > 0 || store.bytes.capacity() > store.bytes.size())) ||
      unused > store.used) {
    Compact(store_index);
  }
}

void FontTable::ClearMarks() {
  for (RowRecord& record : records_) record.handled = false;
}

void FontTable::Compact(size_t store) {
  TextStore& old = stores_[store];
  const size_t first = store * kRowsPerStore;
  const size_t end = std::min(first + kRowsPerStore, records_.size());
  std::string bytes;
  bytes.reserve(old.used);
  for (size_t i = first; i < end; ++i) {
    RowRecord& record = records_[i];
    const auto at = static_cast<uint32_t>(bytes.size());
    bytes.append(old.bytes, record.text_at, TextLength(record));
    record.text_at = at;
  }
  old.bytes = std::move(bytes);
}

}  // namespace glyphdesk
