// The font report: the font table written as a text file of tab-aligned
// columns, and ListFonts, the one operation behind every font list the tool shows.
#pragma once

#include <cstdint>

#include "common/text_file.h"

namespace glyphdesk {

/// The report file a listing writes and the command that opens it.
struct ReportFile {
  const char* name;
  const char* open_command;
};

/// Delete.Txt for a numbered report of the fonts folder, Revovu.Txt for a
/// numbered one of the backup folder, Fonts.Txt otherwise.
ReportFile ReportFileFor(bool numbered, int32_t folder_selector);

/// Writes the report of the font table into `report` (open for writing):
/// the instruction line (numbered only), the computer name, the count, the
/// column heading, a line per row, and the closing line with the version,
/// which has no line end. Numbered reports lead each row with its font code.
/// Leaves the file open.
void WriteReport(TextFile& report, bool numbered, int32_t folder_selector);

/// Switches the word wrap of the text editor off through UnLine.Reg.
void TurnOffEditorWordWrap();

/// Lists the fonts folder (folder selector 0) or the backup folder (any other
/// value) in the order of `sort_code` into the font table, writes the report
/// of `numbered` and the folder, and opens it. Leaves no tmp.txt behind.
void ListFonts(int32_t sort_code, bool numbered, int32_t folder_selector);

}  // namespace glyphdesk
