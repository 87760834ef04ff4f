#include "services/path_line_editor.h"

#include <string>
#include <vector>

#include "services/console.h"

namespace glyphdesk {

namespace {

using key_codes::kBackspace;
using key_codes::kCtrlP;
using key_codes::kEnter;
constexpr uint8_t kExtendedKey = key_codes::kExtended;
constexpr uint8_t kF2 = 60;
constexpr uint8_t kKeypadEnter = 28;
constexpr uint8_t kFirstOfTwoBytes = 128;

/// The screens are laid out for 80 columns.
constexpr int kRowWidth = 80;

/// A cell of the screen, 1-based.
struct Cell {
  int column;
  int row;
};

/// The bytes of the echo: the console's write acts on 7, 8, 10 and 13
/// instead of putting them into a cell, so they are shown as "?".
std::string Shown(std::string_view bytes) {
  std::string shown(bytes);
  for (char& byte : shown) {
    if (byte == 7 || byte == 8 || byte == 10 || byte == 13) byte = '?';
  }
  return shown;
}

/// The text of the line and where each of its characters stands.
class EditedLine {
 public:
  explicit EditedLine(int row) : row_(row), next_{1, row} {}

  const ShortText& text() const { return text_; }
  bool Empty() const { return text_.Empty(); }

  /// Stores and echoes one character of one or two bytes; false when the
  /// text has no room for all of it, and then nothing is stored or shown.
  bool Append(std::string_view character) {
    if (text_.Length() + character.size() > ShortText::kMaxLength) return false;
    const int width = static_cast<int>(character.size());
    // A character that would stand over the right edge starts the next row.
    if (next_.column + width - 1 > kRowWidth) next_ = {1, next_.row + 1};
    starts_.push_back(next_);
    widths_.push_back(width);
    text_ += character;
    Put(next_, Shown(character));
    next_ = AfterLast();
    PlaceCursor(next_);
    return true;
  }

  /// Removes the last character and blanks its cells.
  void RemoveLast() {
    if (starts_.empty()) return;
    const Cell start = starts_.back();
    const int width = widths_.back();
    starts_.pop_back();
    widths_.pop_back();
    text_.Remove(static_cast<long>(text_.Length()) - width + 1, width);
    Put(start, std::string(static_cast<size_t>(width), ' '));
    // Behind the character now last, which may end a row above.
    next_ = AfterLast();
    PlaceCursor(next_);
  }

  /// Echoes a byte behind the text without storing it.
  void EchoOnly(char byte) { Put(next_, Shown(std::string_view(&byte, 1))); }

 private:
  /// The cell behind the last character: column 1 of the next row when it
  /// ends the row.
  Cell AfterLast() const {
    if (starts_.empty()) return {1, row_};
    const Cell after{starts_.back().column + widths_.back(), starts_.back().row};
    return after.column > kRowWidth ? Cell{1, after.row + 1} : after;
  }
  static void PlaceCursor(Cell cell) {
    Con().GotoXY(static_cast<uint8_t>(cell.column), static_cast<uint8_t>(cell.row));
  }
  static void Put(Cell cell, const std::string& bytes) {
    PlaceCursor(cell);
    Con().Write(std::string_view(bytes));
  }

  const int row_;
  ShortText text_;
  // Parallel to the characters of text_: the cell each starts at and its
  // number of bytes (1, or 2 for the two bytes of a GBK character).
  std::vector<Cell> starts_;
  std::vector<int> widths_;
  Cell next_;
};

}  // namespace

PathLine ReadPathLine(int row) {
  Console& con = Con();
  EditedLine line(row);
  PathLine result;
  for (;;) {
    const uint8_t key = con.ReadKey();
    if (key == kEnter) break;
    if (key == kExtendedKey) {
      const uint8_t code = con.ReadKey();
      if (code == kF2 || code == kKeypadEnter) break;
      continue;  // arrows, function keys and the like edit nothing here
    }
    if (key == kBackspace) {
      line.RemoveLast();
      continue;
    }
    if (key == kCtrlP) {
      line.EchoOnly(static_cast<char>(key));
      result.abandoned = true;
      break;
    }
    std::string character(1, static_cast<char>(key));
    // The second byte is taken whatever it is, even Enter or Backspace.
    if (key >= kFirstOfTwoBytes) character += static_cast<char>(con.ReadKey());
    if (!line.Append(character)) result.cut = true;
  }
  result.text = line.text();
  return result;
}

}  // namespace glyphdesk
