// The font report: the font table written as a text file of tab-aligned
// columns, and ListFonts, the one operation behind every font list the tool shows.
#pragma once

#include "batch/command_runner.h"
#include "common/font_scope.h"
#include "common/short_text.h"
#include "common/text_file.h"
#include "inventory/font_table.h"
#include "inventory/listing_options.h"

namespace glyphdesk {

/// What the listings of a run share: the table the last listing left, which
/// the delete and restore screens work on, and the computer's name that
/// heads every report. The main menu holds it and hands it to its screens.
struct FontInventory {
  FontTable table;
  ShortText computer_name;
  /// Whose fonts the listings are of, chosen at start.
  FontScope scope = MachineFonts();
};

/// The report file a listing writes and the command that opens it.
struct ReportFile {
  const char* name;
  std::string open_command;
  /// The name the report is written under before it replaces the old one.
  const char* draft_name;
};

/// Delete.Txt for a numbered report of the fonts folder, Revovu.Txt for a
/// numbered one of the backup folder, Fonts.Txt otherwise.
ReportFile ReportFileFor(Report report, Folder folder);

/// Writes the report of `inventory` into `file` (open for writing):
/// the instruction line (numbered only), the computer name, the count, the
/// column heading, a line per row, and the closing line with the version,
/// which has no line end. Numbered reports lead each row with its font code.
/// Leaves the file open.
void WriteReport(TextFile& file, const FontInventory& inventory, Report report, Folder folder);

/// Lists `folder` in `order` into `table`, with no report (the code
/// width as for `report`). Leaves no tmp.txt behind. A folder that is not
/// there lists as empty. A listing that ends before its summary line throws
/// a RunFailure (error 38, the end of the file).
void ListIntoFontTable(CommandRunner& runner, FontTable& table, SortOrder order, Report report,
                       Folder folder, const FontScope& scope = MachineFonts());

/// ListIntoFontTable of the inventory's scope into its table, then writes the report of
/// that kind and folder and opens it. The report replaces the old one whole;
/// after a cut listing the last report stays as it was.
void ListFonts(CommandRunner& runner, FontInventory& inventory, SortOrder order, Report report,
               Folder folder);

}  // namespace glyphdesk
