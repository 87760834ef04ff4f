#include "inventory/font_report.h"

#include <algorithm>
#include <string>

#include "batch/command_runner.h"
#include "batch/lines.h"
#include "batch/work_files.h"
#include "common/numbers.h"
#include "common/runtime_error.h"
#include "common/short_text.h"
#include "common/version.h"
#include "inventory/catalogue.h"
#include "inventory/font_table.h"
#include "inventory/listing_capture.h"
#include "inventory/listing_parser.h"
#include "inventory/report_headings.h"

namespace glyphdesk {

namespace {

/// The fixed texts of the report, converted once.
struct ReportTexts {
  ShortText delete_instruction = Gbk(u8"请根据编号删除对应字体！");
  ShortText restore_instruction = Gbk(u8"请根据编号恢复对应字体！");
  ShortText computer_name = Gbk(u8"该机名称：");
  ShortText count = Gbk(u8"共有：");
  ShortText fonts = Gbk(u8" 种字体");
  ShortText deleted_fonts = Gbk(u8" 种误删字体");
  ShortText no_common_name = Gbk(u8"暂无俗名");
  ShortText signature = Gbk(u8"Morvex系统工具_GlyphDesk V");
  ShortText cut_listing = Gbk(u8"字体列表不完整：列表在汇总行之前就结束了，没有写出字体报告。");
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

void WriteHeading(std::string& out, const FontTable& table, Report report) {
  const ReportHeadings& headings = Headings();
  const ColumnWidths& widths = table.widths;
  if (report == Report::kNumbered) {
    AppendPadded(out, headings.code.View(), widths.code);
    out += kTab;
  }
  AppendPadded(out, headings.name.View(), widths.name);
  if (table.any_known) {
    out += kTab;
    AppendPadded(out, headings.common_name.View(), widths.common_name);
  }
  out += kTab;
  AppendPadded(out, headings.size.View(), widths.size);
  out += kTab;
  out += headings.date.View();
}

void WriteRow(std::string& out, const FontTable& table, Report report, int32_t code) {
  const FontRow font = table.Row(code);
  const ColumnWidths& widths = table.widths;
  if (report == Report::kNumbered) {
    // Leading zeros: 0001, 0002, ... 1000.
    AppendRun(out, widths.code - DecimalDigits(code), '0');
    out += IntText(code);
    out += kTab;
  }
  AppendPadded(out, font.name, widths.name);
  if (table.any_known) {
    out += kTab;
    AppendPadded(
        out,
        font.known_font != 0 ? CommonName(font.known_font).View() : Texts().no_common_name.View(),
        widths.common_name);
  }
  out += kTab;
  out += font.size;
  // Every row's size cell is the size width + 6 bytes, unit included.
  out += kSizeUnit;
  AppendRun(out, static_cast<int64_t>(widths.size) + 3 - static_cast<int64_t>(font.size.size()));
  out += kTab;
  out += font.date.View();
}

}  // namespace

ReportFile ReportFileFor(Report report, Folder folder) {
  // The delete and restore reports are opened by their names in small
  // letters; the interpreter takes any case.
  using work_files::kDeleteReport, work_files::kFontsReport, work_files::kRestoreReport;
  if (report == Report::kPlain) {
    return {kFontsReport.name, batch::StartLine(kFontsReport.name), kFontsReport.draft};
  }
  if (folder == Folder::kFonts) {
    return {kDeleteReport.name, batch::StartLine("delete.txt"), kDeleteReport.draft};
  }
  return {kRestoreReport.name, batch::StartLine("revovu.txt"), kRestoreReport.draft};
}

void WriteReport(TextFile& file, const FontInventory& inventory, Report report, Folder folder) {
  const ReportTexts& texts = Texts();
  const FontTable& table = inventory.table;
  const ColumnWidths& widths = table.widths;
  const bool numbered = report == Report::kNumbered;
  const bool fonts_folder = folder == Folder::kFonts;
  // Lines are gathered here and handed over whole: a line of the report is
  // not a short text and may pass 255 bytes.
  std::string line;

  if (numbered) {
    file.WriteLine(fonts_folder ? texts.delete_instruction : texts.restore_instruction);
  }
  line = texts.computer_name.Str() + inventory.computer_name.Str();
  file.WriteLine(line);
  line = texts.count.Str() + IntText(table.count);
  line += (fonts_folder ? texts.fonts : texts.deleted_fonts).View();
  file.WriteLine(line);
  file.WriteLine();

  line.clear();
  WriteHeading(line, table, report);
  file.WriteLine(line);
  for (int32_t code = 1; code <= table.count; ++code) {
    line.clear();
    WriteRow(line, table, report, code);
    file.WriteLine(line);
  }
  file.WriteLine();

  int32_t total = widths.name + widths.date + widths.size + widths.common_name;
  if (numbered) total += widths.code;
  line.clear();
  AppendRun(line, total - kClosingIndentBase);
  line += "\t\t\t";
  line += texts.signature.View();
  line += kVersion;
  file.Write(line);
}

/// Turns the editor's word wrap off and opens the report with
/// `open_command`, in one batch file.
static void OpenWithoutWordWrap(CommandRunner& runner, const std::string& open_command) {
  TextFile script;
  script.Rewrite(work_files::kEditorSetting);
  script.WriteLine("REGEDIT4");
  script.WriteLine("[HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad]");
  script.WriteLine("\"fWrap\"=dword:00000000");
  script.Close();
  runner.RunBatchLines({batch::ImportLine(work_files::kEditorSetting),
                        batch::DeleteLine({work_files::kEditorSetting}), open_command});
}

void ListIntoFontTable(CommandRunner& runner, FontTable& table, SortOrder order, Report report,
                       Folder folder, const FontScope& scope) {
  CaptureListing(runner, order, folder, scope);
  TextFile file;
  file.Reset(kListingWorkFile);
  const bool whole = ParseListing(file, report, table);
  file.Close();
  runner.RunCommandLine(batch::DeleteLine({kListingWorkFile}));
  // A listing cut short (the interpreter ended early, the disk filled up)
  // would leave fonts out and number the rest wrongly, for a report as for
  // the screens that read the table; the last good report stays as it is.
  if (!whole) throw RunFailure(platform::win_error::kHandleEof, Texts().cut_listing.Str());
}

void ListFonts(CommandRunner& runner, FontInventory& inventory, SortOrder order, Report report,
               Folder folder) {
  ListIntoFontTable(runner, inventory.table, order, report, folder, inventory.scope);

  // Written under a name of its own first, so that the report is replaced
  // whole or not at all.
  TextFile file;
  const ReportFile report_file = ReportFileFor(report, folder);
  file.Rewrite(report_file.draft_name);
  WriteReport(file, inventory, report, folder);
  file.Close();
  RenameTextFile(report_file.draft_name, report_file.name);
  OpenWithoutWordWrap(runner, report_file.open_command);
}

}  // namespace glyphdesk
