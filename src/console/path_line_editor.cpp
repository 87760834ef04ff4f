#include "console/path_line_editor.h"

#include <string>
#include <vector>

#include "console/console.h"
#include "host/gbk_rules.h"

namespace glyphdesk {

namespace {

using key_codes::kBackspace;
using key_codes::kCtrlP;
using key_codes::kEnter;
constexpr uint8_t kExtendedKey = key_codes::kExtended;
constexpr uint8_t kF2 = 60;
constexpr uint8_t kKeypadEnter = 28;

/// The first byte of a two-byte character of code page 936; 0x80 (the euro
/// sign) and 0xFF stand alone.
bool IsLeadByte(uint8_t byte) {
  return gbk::IsLeadByte(byte);
}

/// A cell of the screen, 1-based.
struct Cell {
  int column;
  int row;
};

/// The bytes of the echo: the console's write acts on 7, 8, 10 and 13
/// instead of putting them into a cell, so they are shown as "?".
std::string Shown(std::string_view bytes) {
  if (bytes.size() == 1 && bytes[0] == kPathBreak) return " ";
  std::string shown(bytes);
  for (char& byte : shown) {
    if (byte == 7 || byte == 8 || byte == 10 || byte == 13) byte = '?';
  }
  return shown;
}

/// What a pasted NUL is kept as: a control byte still, which no name holds.
constexpr std::string_view kPastedNul = "\x01";

/// What stands for a character with no GBK form on the screen.
constexpr std::string_view kNoFormShown = "?";

/// The text of the line and where each of its characters stands. The field
/// runs from the line's row to the bottom of the screen; a text longer than
/// the field shows its end, so that what was typed or dropped last and the
/// cursor behind it are always in sight.
class EditedLine {
 public:
  EditedLine(Console& con, int row) : con_(con), row_(row), next_{1, row} {}

  const std::string& text() const { return text_; }
  /// A character with no GBK form stands in the line.
  bool Inexact() const { return no_forms_ > 0; }

  /// Stores and echoes one character of one or two bytes; false when the
  /// text has no room for all of it, and then nothing is stored or shown.
  /// Not drawn when `draw` is false: Redraw() shows it later.
  bool Append(std::string_view character, bool draw = true) {
    return Place(character, false, draw);
  }
  /// Shows a character with no GBK form as "?" and stores nothing of it; it
  /// takes room as a byte would.
  bool AppendNoForm(bool draw = true) { return Place(kNoFormShown, true, draw); }

  /// Removes the last character and blanks its cells.
  void RemoveLast() {
    if (chars_.empty()) return;
    const Char last = chars_.back();
    if (last.no_form) {
      --no_forms_;
    } else {
      text_.resize(last.offset);
    }
    chars_.pop_back();
    const Cell start = cells_.back();
    cells_.pop_back();
    stored_bytes_ -= last.width;
    if (first_ > 0) {
      // Characters before the field may come back into it.
      Redraw();
      return;
    }
    Put(start, std::string(last.width, ' '));
    // Behind the character now last, which may end a row above.
    next_ = AfterLast();
    PlaceCursor(next_);
  }

  /// Echoes a byte behind the text without storing it; not in the last
  /// cell of the screen, where a write would scroll the window.
  void EchoOnly(char byte) {
    if (next_.row < platform::kConsoleRows ||
        (next_.row == platform::kConsoleRows && next_.column < platform::kConsoleColumns)) {
      Put(next_, Shown(std::string_view(&byte, 1)));
    }
  }

  /// Lays the field out afresh: its end in sight, as much of the text before
  /// it as the field holds.
  void Redraw() {
    first_ = FirstShown();
    const std::string blanks(static_cast<size_t>(platform::kConsoleColumns), ' ');
    for (int row = row_; row <= platform::kConsoleRows; ++row) {
      // The last cell of the screen stays untouched: a write there would
      // scroll the window.
      Put({1, row}, row < platform::kConsoleRows ? blanks : blanks.substr(1));
    }
    next_ = {1, row_};
    std::string run;
    Cell run_start = next_;
    for (size_t i = first_; i < chars_.size(); ++i) {
      const Cell at = Next(next_, chars_[i].width);
      if (at.row != run_start.row || at.column != run_start.column + static_cast<int>(run.size())) {
        if (!run.empty()) Put(run_start, run);
        run.clear();
        run_start = at;
      }
      cells_[i] = at;
      run += ShownOf(i);
      next_ = After(at, chars_[i].width);
    }
    if (!run.empty()) Put(run_start, run);
    PlaceCursor(next_);
  }

 private:
  struct Char {
    uint32_t offset;  // in text_: where its bytes start
    uint8_t width;    // 1, or 2 for the two bytes of a GBK character
    bool no_form;     // a character with no GBK form, which text_ does not hold
  };

  bool Place(std::string_view character, bool no_form, bool draw) {
    if (stored_bytes_ + character.size() > kMostEnteredBytes) return false;
    const auto width = static_cast<uint8_t>(character.size());
    chars_.push_back({static_cast<uint32_t>(text_.size()), width, no_form});
    stored_bytes_ += width;
    if (no_form) {
      ++no_forms_;
    } else {
      text_ += character;
    }
    const Cell at = Next(next_, width);
    cells_.push_back(at);
    if (!draw) return true;
    if (After(at, width).row > platform::kConsoleRows) {
      // The field is full: it shows the end of the text from now on.
      Redraw();
      return true;
    }
    Put(at, ShownOf(chars_.size() - 1));
    next_ = After(at, width);
    PlaceCursor(next_);
    return true;
  }

  /// What character `i` looks like on the screen.
  std::string ShownOf(size_t i) const {
    const Char& c = chars_[i];
    return c.no_form ? std::string(kNoFormShown)
                     : Shown(std::string_view(text_).substr(c.offset, c.width));
  }

  /// Where a character of `width` cells goes when the next free cell is
  /// `next`: one that would stand over the right edge starts the next row.
  static Cell Next(Cell next, int width) {
    return next.column + width - 1 > platform::kConsoleColumns ? Cell{1, next.row + 1} : next;
  }
  /// The cell behind a character of `width` at `at`: column 1 of the next
  /// row when it ends the row.
  static Cell After(Cell at, int width) {
    const Cell after{at.column + width, at.row};
    return after.column > platform::kConsoleColumns ? Cell{1, after.row + 1} : after;
  }

  /// The first character the field shows: 0 when all of the text fits,
  /// else the first of the longest end of it that does, the cursor's cell
  /// behind it included.
  size_t FirstShown() const {
    const int rows = platform::kConsoleRows - row_ + 1;
    if (rows <= 0 || chars_.empty()) return chars_.size();
    // Each row may lose a cell to a character that does not fit at its end.
    const long cells = static_cast<long>(rows) * (platform::kConsoleColumns - 1) - 1;
    long taken = 0;
    size_t first = chars_.size();
    while (first > 0 && taken + chars_[first - 1].width <= cells) taken += chars_[--first].width;
    return first;
  }

  Cell AfterLast() const {
    return cells_.size() > first_ ? After(cells_.back(), chars_.back().width) : Cell{1, row_};
  }
  void PlaceCursor(Cell cell) {
    con_.GotoXY(static_cast<uint8_t>(cell.column), static_cast<uint8_t>(cell.row));
  }
  void Put(Cell cell, const std::string& bytes) {
    PlaceCursor(cell);
    con_.Write(std::string_view(bytes));
  }

  Console& con_;
  const int row_;
  std::string text_;
  // One entry a character of the line, and the cell it starts at (for the
  // characters from first_ on, those the field shows).
  std::vector<Char> chars_;
  std::vector<Cell> cells_;
  size_t first_ = 0;
  size_t stored_bytes_ = 0;  // text_ and the characters with no GBK form
  int no_forms_ = 0;
  Cell next_;
};

/// Appends a pasted text: its characters as they are, a line break as one
/// kPathBreak. False when the line could not take all of it.
bool AppendPaste(EditedLine& line, const ConsoleInput& paste) {
  const std::string_view text = paste.text;
  size_t next_no_form = 0;
  for (size_t i = 0;;) {
    // A character with no GBK form is shown where it stood.
    while (next_no_form < paste.no_form_at.size() && paste.no_form_at[next_no_form] <= i) {
      if (!line.AppendNoForm(false)) return false;
      ++next_no_form;
    }
    if (i >= text.size()) break;
    const auto byte = static_cast<uint8_t>(text[i]);
    size_t length = IsLeadByte(byte) && i + 1 < text.size() ? 2 : 1;
    std::string_view character = text.substr(i, length);
    if (byte == '\r' || byte == '\n') {
      if (byte == '\r' && text.substr(i, 2) == "\r\n") length = 2;
      character = std::string_view(&kPathBreak, 1);
    } else if (byte == 0) {
      // A pasted NUL is a control byte like any other, not a line break.
      character = kPastedNul;
    }
    if (!line.Append(character, false)) return false;
    i += length;
  }
  return !paste.cut;
}

}  // namespace

PathLine ReadPathLine(Console& con, int row) {
  EditedLine line(con, row);
  PathLine result;
  for (;;) {
    const ConsoleInput input = con.ReadInput();
    if (input.kind == ConsoleInput::Kind::kPaste) {
      if (!AppendPaste(line, input)) result.cut = true;
      // A paste is drawn once, however long.
      line.Redraw();
      continue;
    }
    if (input.kind == ConsoleInput::Kind::kNoGbkForm) {
      if (!line.AppendNoForm()) result.cut = true;
      continue;
    }
    const uint8_t key = input.key;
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
    if (IsLeadByte(key)) character += static_cast<char>(con.ReadKey());
    if (!line.Append(character)) result.cut = true;
  }
  result.text = line.text();
  result.inexact = line.Inexact();
  return result;
}

}  // namespace glyphdesk
