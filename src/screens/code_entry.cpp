#include "screens/code_entry.h"

#include <string>
#include <string_view>

#include "common/numbers.h"
#include "console/console.h"
#include "console/screen_text.h"
#include "inventory/catalogue.h"
#include "inventory/font_table.h"

namespace glyphdesk {

namespace {

using key_codes::kBackspace;
using key_codes::kCtrlP;
using key_codes::kEnter;

/// The rows of the preview, and its text from column 5 to the last column but
/// one: nothing is written into the last, as a row filled to its end would
/// carry the cursor onto the next.
constexpr uint8_t kPreviewTop = 10;
constexpr uint8_t kPreviewRows = 4;
constexpr uint8_t kPreviewColumn = 5;
constexpr size_t kPreviewWidth = kRowWidth - kPreviewColumn;
constexpr size_t kBlankWidth = kRowWidth - 1;

/// The instructions the block starts with; the prompt follows them.
constexpr uint8_t kInstructionLines = 4;

/// The row the code is typed on, the prompt's: one lower while row 1 holds
/// the line of the last operation.
uint8_t EntryRow(bool status_line_shown) {
  const uint8_t block_top = status_line_shown ? 2 : 1;
  return block_top + kInstructionLines;
}

/// The typed code (digits, no leading "0") is beyond the table: longer than
/// the count text, or as long and greater.
bool BeyondTable(const std::string& code, int32_t count) {
  const std::string count_text = IntText(count);
  if (code.size() != count_text.size()) return code.size() > count_text.size();
  return code > count_text;
}

void DrawBlock(Console& con, const CodeEntryVariant& variant) {
  con.WriteLn(Gbk(variant.first_instruction));
  con.WriteLn(Gbk(u8"②软件不确认字体存在的合法性"));
  con.WriteLn(Gbk(u8"③按 Ctrl+P 组合键返回主页面"));
  con.WriteLn(Gbk(variant.confirm_instruction));
  con.Write(Gbk(variant.prompt));
}

void WritePreviewLine(Console& con, uint8_t row, const ShortText& line) {
  con.GotoXY(kPreviewColumn, row);
  con.WriteLn(FittedToWidth(line, kPreviewWidth));
}

void DrawPreview(Console& con, const CodeEntryVariant& variant, const FontTable& table,
                 const std::string& code) {
  for (uint8_t row = kPreviewTop; row < kPreviewTop + kPreviewRows; ++row) {
    con.GotoXY(1, row);
    con.Write(std::string(kBlankWidth, ' '));
  }
  con.GotoXY(kPreviewColumn, kPreviewTop);
  if (code.empty()) return;

  // A code too large for a number is beyond the table as well.
  if (BeyondTable(code, table.count)) {
    WritePreviewLine(con, kPreviewTop, Gbk(u8"没有找到编号为 ") + code + Gbk(u8" 的字体！"));
    return;
  }
  const int32_t chosen = TextToInt(code);
  const FontRow font = table.Row(chosen);
  if (font.handled) {
    WritePreviewLine(con, kPreviewTop,
                     FittedAround(Gbk(u8"编号为 ") + IntText(chosen) + Gbk(u8" 的字体（"),
                                  font.name, Gbk(variant.handled_ending), kPreviewWidth));
    return;
  }
  WritePreviewLine(con, kPreviewTop, Gbk(u8"字体名称：") + font.name);
  WritePreviewLine(con, kPreviewTop + 1,
                   Gbk(u8"字体大小：") + KilobytesText(TextToInt(font.size)) + " KB");
  WritePreviewLine(con, kPreviewTop + 2, Gbk(u8"修改时间：") + font.date.View());
  WritePreviewLine(con, kPreviewTop + 3,
                   Gbk(u8"字体俗称：") +
                       (font.known_font > 0 ? CommonName(font.known_font) : Gbk(u8"暂无俗称")));
}

/// The digits of a pasted code: the paste less blanks and line breaks at its
/// ends, when that is nothing but digits; otherwise none. A paste is never a
/// key, so its line break confirms nothing.
std::string PastedDigits(std::string_view paste) {
  constexpr std::string_view kAround = " \t\r\n";
  const size_t first = paste.find_first_not_of(kAround);
  if (first == std::string_view::npos) return {};
  const std::string_view digits = paste.substr(first, paste.find_last_not_of(kAround) - first + 1);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return {};
  return std::string(digits);
}

/// Where the digits are typed: behind the prompt, up to the last column but one.
struct Field {
  explicit Field(const CodeEntryVariant& variant)
      : column(static_cast<uint8_t>(Gbk(variant.prompt).Length() + 1)),
        longest(kBlankWidth + 1 - column) {}
  uint8_t column;
  size_t longest;
};

/// Appends a digit as typing it does: never a leading "0", never past the
/// field. True when it was appended.
bool AppendDigit(Console& con, std::string& code, char digit, const Field& field) {
  if ((digit == '0' && code.empty()) || code.size() >= field.longest) return false;
  code += digit;
  con.Write(digit);
  return true;
}

}  // namespace

void CodeEntry(Console& con, const CodeEntryVariant& variant, FontTable& table) {
  DrawBlock(con, variant);
  const Field field(variant);
  bool status_line_shown = false;
  std::string code;
  for (;;) {
    // Clears the field behind the typed digits: this is also what erases a
    // digit taken back.
    const uint8_t column = static_cast<uint8_t>(field.column + code.size());
    con.GotoXY(column, EntryRow(status_line_shown));
    con.Write(std::string(field.longest - code.size(), ' '));
    con.GotoXY(column, EntryRow(status_line_shown));

    const ConsoleInput input = con.ReadInput();
    if (input.kind == ConsoleInput::Kind::kPaste) {
      // Pasted digits are typed digits; any other paste changes nothing.
      const std::string digits = PastedDigits(input.text);
      if (!digits.empty() && !input.inexact) {
        for (const char digit : digits) AppendDigit(con, code, digit, field);
        DrawPreview(con, variant, table, code);
      }
      continue;
    }
    if (input.kind != ConsoleInput::Kind::kKey) continue;
    const uint8_t key = input.key;
    if (key == kCtrlP) return;
    if (key == kEnter) {
      if (BeyondTable(code, table.count)) {
        // Refused: the field empties and the preview keeps its line.
        code.clear();
      } else if (!code.empty()) {
        const ShortText status = variant.operation(table, TextToInt(code));
        // The operation's commands have left the screen cleared.
        con.ClrScr();
        con.WriteLn(FittedToWidth(status, kRowWidth));
        status_line_shown = true;
        DrawBlock(con, variant);
        code.clear();
      }
    } else if (key == kBackspace) {
      if (!code.empty()) {
        code.pop_back();
        DrawPreview(con, variant, table, code);
      }
    } else if (key == '0' && code.empty()) {
      DrawPreview(con, variant, table, code);
    } else if (key >= '0' && key <= '9' && AppendDigit(con, code, static_cast<char>(key), field)) {
      DrawPreview(con, variant, table, code);
    }
  }
}

}  // namespace glyphdesk
