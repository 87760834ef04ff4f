#include "services/path_line_editor.h"

#include <string>
#include <vector>

#include "host/gbk_rules.h"
#include "services/console.h"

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

/// The text of the line and where each of its characters stands.
class EditedLine {
 public:
  explicit EditedLine(int row) : row_(row), next_{1, row} {}

  const ShortText& text() const { return text_; }
  bool Empty() const { return starts_.empty(); }
  /// A character with no GBK form stands in the line.
  bool Inexact() const { return no_forms_ > 0; }

  /// Stores and echoes one character of one or two bytes; false when the
  /// text has no room for all of it, and then nothing is stored or shown.
  bool Append(std::string_view character) { return Place(character, false); }
  /// Shows a character with no GBK form as "?" and stores nothing of it; it
  /// takes room as a byte would.
  bool AppendNoForm() { return Place(kNoFormShown, true); }

  /// Removes the last character and blanks its cells.
  void RemoveLast() {
    if (starts_.empty()) return;
    const Cell start = starts_.back();
    const int width = widths_.back();
    if (no_form_.back()) {
      --no_forms_;
    } else {
      text_.Remove(static_cast<long>(text_.Length()) - width + 1, width);
    }
    starts_.pop_back();
    widths_.pop_back();
    no_form_.pop_back();
    Put(start, std::string(static_cast<size_t>(width), ' '));
    // Behind the character now last, which may end a row above.
    next_ = AfterLast();
    PlaceCursor(next_);
  }

  /// Echoes a byte behind the text without storing it.
  void EchoOnly(char byte) { Put(next_, Shown(std::string_view(&byte, 1))); }

 private:
  bool Place(std::string_view character, bool no_form) {
    if (text_.Length() + static_cast<size_t>(no_forms_) + character.size() >
        ShortText::kMaxLength) {
      return false;
    }
    const int width = static_cast<int>(character.size());
    // A character that would stand over the right edge starts the next row.
    if (next_.column + width - 1 > platform::kConsoleColumns) next_ = {1, next_.row + 1};
    starts_.push_back(next_);
    widths_.push_back(width);
    no_form_.push_back(no_form);
    if (no_form) {
      ++no_forms_;
    } else {
      text_ += character;
    }
    Put(next_, no_form ? std::string(character) : Shown(character));
    next_ = AfterLast();
    PlaceCursor(next_);
    return true;
  }

  /// The cell behind the last character: column 1 of the next row when it
  /// ends the row.
  Cell AfterLast() const {
    if (starts_.empty()) return {1, row_};
    const Cell after{starts_.back().column + widths_.back(), starts_.back().row};
    return after.column > platform::kConsoleColumns ? Cell{1, after.row + 1} : after;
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
  // One entry a character of the line: the cell it starts at, its number of
  // bytes (1, or 2 for the two bytes of a GBK character), and whether it is
  // one with no GBK form, which text_ does not hold.
  std::vector<Cell> starts_;
  std::vector<int> widths_;
  std::vector<bool> no_form_;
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
      if (!line.AppendNoForm()) return false;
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
    if (!line.Append(character)) return false;
    i += length;
  }
  return !paste.cut;
}

}  // namespace

PathLine ReadPathLine(int row) {
  Console& con = Con();
  EditedLine line(row);
  PathLine result;
  for (;;) {
    const ConsoleInput input = con.ReadInput();
    if (input.kind == ConsoleInput::Kind::kPaste) {
      if (!AppendPaste(line, input)) result.cut = true;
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
