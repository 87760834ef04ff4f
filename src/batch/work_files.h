// The files the program writes in the current directory, each name given
// once and each for one purpose, the record of an action in the settings
// folder, and the work names it gives its own files in other folders.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/short_text.h"

namespace glyphdesk::work_files {

/// The batch file every command line runs from.
inline constexpr char kBatch[] = "Open.bat";
/// The listing the listing capture takes of a folder.
inline constexpr char kListing[] = "tmp.txt";
/// The computer's name as the interpreter writes it at start-up.
inline constexpr char kComputerName[] = "Tmp.Txt";
/// What a command said on its error output, such as the uninstall's removal
/// of the settings folder.
inline constexpr char kMessages[] = "Msg.Txt";
/// The answers of the one-name checks, and what the moves said between them.
inline constexpr char kChecks[] = "Path.Txt";
/// The copy of a deletion-mode marker, made and read while it is written.
inline constexpr char kMarker[] = "Tmp.txt";
/// The answers of registry queries about values of the fonts key.
inline constexpr char kRegistryAnswer[] = "Reg.Txt";
/// The script that writes many values of the fonts key in one import.
inline constexpr char kRegistryScript[] = "Import.Reg";
/// The record of an action, written here before it moves into the settings
/// folder.
inline constexpr char kJournalDraft[] = "Journal.New";
/// The copy of a record an unfinished run left, read at start-up.
inline constexpr char kJournalCopy[] = "Journal.Old";
/// The editor setting the reports are opened with.
inline constexpr char kEditorSetting[] = "UnLine.Reg";

/// The text of the work file `name` of the current directory, each line
/// ended by "\n"; "" when no file of that name is there (a folder or a link
/// of that name is not read either).
std::string ReadText(const char* name);

/// The computer's name from kComputerName: its first line (at most 255
/// bytes) behind "COMPUTERNAME=". The program ends when it cannot be read.
ShortText ReadComputerName();

/// The first line that is not empty of kMessages (at most 255 bytes), empty
/// when the command said nothing or the file is not there.
ShortText ReadMessage();

/// A report and the draft it is written as before it takes the name.
struct Report {
  const char* name;
  const char* draft;
};
inline constexpr Report kFontsReport = {"Fonts.Txt", "Fonts.New"};
inline constexpr Report kDeleteReport = {"Delete.Txt", "Delete.New"};
inline constexpr Report kRestoreReport = {"Revovu.Txt", "Revovu.New"};

/// Every name above, each once in any letter case (the interpreter takes
/// tmp.txt, Tmp.Txt and Tmp.txt for one file).
std::span<const char* const> AllNames();

/// The first of AllNames that stands in the current directory for something
/// other than a regular file (a link, a folder, ...), if any: the program
/// must not write there nor delete it.
std::optional<std::string> ForeignName();

/// The record of the action under way, in the settings folder, and the name
/// it is written under there before it takes that name.
inline constexpr char kJournal[] = "Journal.Txt";
inline constexpr char kJournalWork[] = "Journal.New";

/// The source of the texts no other run nor step of this one gives: the
/// work names of the program's files and the tags that mark a batch's
/// answers. One is made for a run, with its command runner, and asked by
/// everything that names a work file of that run.
class WorkNames {
 public:
  /// Draws the random part of this run's texts.
  WorkNames();
  WorkNames(const WorkNames&) = delete;
  WorkNames& operator=(const WorkNames&) = delete;

  /// A text of its own: the time, the random part and a count, in letters
  /// and digits, such as "1799834567-3fa9c2d1-3".
  std::string NextTag();

  /// A name of the program's own for a file it puts into a folder before the
  /// file takes its real name, such as "~GlyphDesk-1799834567-3fa9c2d1-3.tmp":
  /// a NextTag, so that no other run (even one of the same process number)
  /// nor step takes the same one.
  std::string Next();

 private:
  uint32_t random_part_;
  uint32_t count_ = 0;
};

/// Whether `name` is one of the names WorkNames::Next gives, of any run.
bool IsWorkName(std::string_view name);

}  // namespace glyphdesk::work_files
