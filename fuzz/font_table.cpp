// The font table against a model of its rules: a vector of whole rows. An
// input is a program of steps, each a byte and its operands: start a new
// listing (the count back to 0), add a row (a name of any length, a date, a
// size of up to 255 digits, a catalogue row), mark a row handled, take the
// marks off, or compare a row.
// Properties: every row ever held reads back as the model holds it (name,
// date, size, catalogue row, mark), the count included; a listing leaves the
// rows past its count and every mark as they were; a new row starts unmarked.
#include "inventory/font_table.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"

namespace glyphdesk::fuzz {
namespace {

struct ModelRow {
  std::string name;
  std::string date;
  std::string size;
  int32_t known_font = 0;
  bool handled = false;
};

/// The bytes of the program, read from the front; past its end every read
/// gives 0.
class Program {
 public:
  Program(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool Done() const { return at_ >= size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  /// `length` bytes: those left of the program, repeated to the length.
  std::string Bytes(size_t length) {
    const size_t taken = std::min(length, size_ - std::min(at_, size_));
    std::string bytes(reinterpret_cast<const char*>(data_) + at_, taken);
    at_ += taken;
    if (bytes.empty()) bytes = "x";
    while (bytes.size() < length) bytes += bytes.substr(0, length - bytes.size());
    bytes.resize(length);
    return bytes;
  }
  std::string Digits(size_t length) {
    std::string digits;
    for (size_t i = 0; i < length; ++i) digits += static_cast<char>('0' + Byte() % 10);
    return digits;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

void CheckRow(const FontTable& table, const std::vector<ModelRow>& model, int32_t code) {
  const ModelRow& want = model[static_cast<size_t>(code - 1)];
  const FontRow row = table.Row(code);
  const bool same = row.name == want.name && row.date.View() == want.date &&
                    row.size == want.size && row.known_font == want.known_font &&
                    row.handled == want.handled && table.Name(code) == want.name;
  FUZZ_CHECK(same, "a row reads back as it was written",
             "row " + std::to_string(code) + " of " + std::to_string(model.size()) + "\ngot  [" +
                 Shown(row.name) + "] " + std::string(row.date.View()) + " [" + Shown(row.size) +
                 "] " + std::to_string(row.known_font) + (row.handled ? " handled" : "") +
                 "\nwant [" + Shown(want.name) + "] " + want.date + " [" + Shown(want.size) + "] " +
                 std::to_string(want.known_font) + (want.handled ? " handled" : ""));
}

}  // namespace
}  // namespace glyphdesk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyphdesk;
  using namespace glyphdesk::fuzz;
  FontTable table;
  std::vector<ModelRow> model;
  Program program(data, size);
  while (!program.Done()) {
    const uint8_t step = program.Byte();
    switch (step % 8) {
      case 0:
        table.count = 0;
        break;
      case 1:
      case 2:
      case 3: {
        // Names of up to a few hundred bytes mostly, now and then long ones.
        const uint8_t length_byte = program.Byte();
        const size_t length = length_byte < 240 ? length_byte : (length_byte - 239u) * 1000u;
        ModelRow row;
        row.name = program.Bytes(length);
        row.date = program.Digits(4) + "-" + program.Digits(2) + "-" + program.Digits(2);
        row.size = program.Digits(program.Byte());
        row.known_font = (program.Byte() << 8 | program.Byte()) & 0x7FFF;
        const int32_t before = table.count;
        table.AddRow(row.name, row.date, row.size, row.known_font);
        FUZZ_CHECK(table.count == before + 1, "a row is counted once",
                   "count " + std::to_string(table.count) + " after " + std::to_string(before));
        const auto code = static_cast<size_t>(table.count);
        if (code > model.size()) {
          model.push_back(row);
        } else {
          row.handled = model[code - 1].handled;
          model[code - 1] = row;
        }
        break;
      }
      case 4:
      case 5:
        if (!model.empty()) {
          const auto code =
              static_cast<int32_t>(1 + (program.Byte() << 8 | program.Byte()) % model.size());
          table.MarkHandled(code);
          model[static_cast<size_t>(code - 1)].handled = true;
        }
        break;
      case 6:
        table.ClearMarks();
        for (ModelRow& row : model) row.handled = false;
        break;
      default:
        if (!model.empty()) {
          const auto code =
              static_cast<int32_t>(1 + (program.Byte() << 8 | program.Byte()) % model.size());
          CheckRow(table, model, code);
        }
        break;
    }
  }
  for (size_t code = 1; code <= model.size(); ++code)
    CheckRow(table, model, static_cast<int32_t>(code));
  return 0;
}
