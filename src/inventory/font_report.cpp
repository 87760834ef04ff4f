#include "inventory/font_report.h"

#include <algorithm>
#include <string>

#include "common/numbers.h"
#include "common/short_text.h"
#include "common/state.h"
#include "common/version.h"
#include "inventory/catalogue.h"
#include "inventory/font_table.h"
#include "inventory/listing_capture.h"
#include "inventory/listing_parser.h"
#include "services/command_runner.h"

namespace glyphdesk {

namespace {

using state::BIG;

/// The fixed texts of the report, converted once.
struct ReportTexts {
  ShortText delete_instruction = Gbk(u8"请根据编号删除对应字体！");
  ShortText restore_instruction = Gbk(u8"请根据编号恢复对应字体！");
  ShortText computer_name = Gbk(u8"该机名称：");
  ShortText count = Gbk(u8"共有：");
  ShortText fonts = Gbk(u8" 种字体");
  ShortText deleted_fonts = Gbk(u8" 种误删字体");
  ShortText code_heading = Gbk(u8"代码");
  ShortText name_heading = Gbk(u8"字体源名称");
  ShortText common_name_heading = Gbk(u8"字体俗名");
  ShortText size_heading = Gbk(u8"字体大小");
  ShortText date_heading = Gbk(u8"最后修改时间");
  ShortText no_common_name = Gbk(u8"暂无俗名");
  ShortText signature = Gbk(u8"Morvex系统工具_GlyphDesk V");
};

const ReportTexts& Texts() {
  static const ReportTexts texts;
  return texts;
}

/// The closing line's spaces make up for the width of its three tabs.
constexpr int32_t kClosingIndentBase = 36;
constexpr char kTab = '\t';
constexpr std::string_view kSizeUnit = " B ";

/// Appends `count` bytes `fill`; none when the count is 0 or less.
void AppendRun(std::string& out, int64_t count, char fill = ' ') {
  if (count > 0) out.append(static_cast<size_t>(count), fill);
}

/// Appends `text` and as many spaces as make it `width` bytes long.
void AppendPadded(std::string& out, std::string_view text, int32_t width) {
  out += text;
  AppendRun(out, static_cast<int64_t>(width) - static_cast<int64_t>(text.size()));
}

void WriteHeading(std::string& out, bool numbered) {
  const ReportTexts& texts = Texts();
  if (numbered) {
    AppendPadded(out, texts.code_heading.View(), BIG[-1]);
    out += kTab;
  }
  AppendPadded(out, texts.name_heading.View(), BIG[0]);
  if (state::OKSUM) {
    out += kTab;
    AppendPadded(out, texts.common_name_heading.View(), BIG[3]);
  }
  out += kTab;
  AppendPadded(out, texts.size_heading.View(), BIG[2]);
  out += kTab;
  out += texts.date_heading.View();
}

void WriteRow(std::string& out, bool numbered, int32_t row) {
  const state::FontRow& font = state::FONT[static_cast<size_t>(row)];
  if (numbered) {
    // Leading zeros: 0001, 0002, ... 1000.
    AppendRun(out, BIG[-1] - DecimalDigits(row), '0');
    out += IntText(row);
    out += kTab;
  }
  AppendPadded(out, font.name.View(), BIG[0]);
  if (state::OKSUM) {
    out += kTab;
    const int32_t catalogue_row = state::SAME[static_cast<size_t>(row)];
    AppendPadded(
        out, catalogue_row != 0 ? CommonName(catalogue_row).View() : Texts().no_common_name.View(),
        BIG[3]);
  }
  out += kTab;
  out += font.size.View();
  // Every row's size cell is BIG[2] + 6 bytes, unit included.
  out += kSizeUnit;
  AppendRun(out, static_cast<int64_t>(BIG[2]) + 3 - static_cast<int64_t>(font.size.Length()));
  out += kTab;
  out += font.date.View();
}

}  // namespace

ReportFile ReportFileFor(bool numbered, int32_t folder_selector) {
  if (!numbered) return {"Fonts.Txt", "start Fonts.Txt"};
  if (folder_selector == 0) return {"Delete.Txt", "start delete.txt"};
  return {"Revovu.Txt", "start revovu.txt"};
}

void WriteReport(TextFile& report, bool numbered, int32_t folder_selector) {
  const ReportTexts& texts = Texts();
  const bool fonts_folder = folder_selector == 0;
  // Lines are gathered here and handed over whole: a line of the report is
  // not a short text and may pass 255 bytes.
  std::string line;

  if (numbered) {
    report.WriteLine(fonts_folder ? texts.delete_instruction : texts.restore_instruction);
  }
  line = texts.computer_name.Str() + state::computer_name.Str();
  report.WriteLine(line);
  line = texts.count.Str() + IntText(state::N);
  line += (fonts_folder ? texts.fonts : texts.deleted_fonts).View();
  report.WriteLine(line);
  report.WriteLine();

  line.clear();
  WriteHeading(line, numbered);
  report.WriteLine(line);
  for (int32_t row = 1; row <= state::N; ++row) {
    line.clear();
    WriteRow(line, numbered, row);
    report.WriteLine(line);
  }
  report.WriteLine();

  int32_t total = BIG[0] + BIG[1] + BIG[2] + BIG[3];
  if (numbered) total += BIG[-1];
  line.clear();
  AppendRun(line, total - kClosingIndentBase);
  line += "\t\t\t";
  line += texts.signature.View();
  line += kVersion;
  report.Write(line);
}

void TurnOffEditorWordWrap() {
  TextFile script;
  script.Rewrite("UnLine.Reg");
  script.WriteLine("REGEDIT4");
  script.WriteLine("[HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad]");
  script.WriteLine("\"fWrap\"=dword:00000000");
  script.Close();
  RunCommand("regedit /s UnLine.Reg");
  RunCommand("del UnLine.Reg");
}

void ListFonts(int32_t sort_code, bool numbered, int32_t folder_selector) {
  CaptureListing(sort_code, folder_selector);

  TextFile file;
  file.Reset("tmp.txt");
  ParseListing(file, numbered);
  file.Close();
  RunCommand("del tmp.txt");

  const ReportFile report_file = ReportFileFor(numbered, folder_selector);
  file.Rewrite(report_file.name);
  WriteReport(file, numbered, folder_selector);
  file.Close();
  TurnOffEditorWordWrap();
  RunCommand(report_file.open_command);
}

}  // namespace glyphdesk
