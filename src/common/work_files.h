// The files the program writes in the current directory, each name given
// once, and the work names it gives its own files in other folders.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace glyphdesk::work_files {

/// The batch file every command line runs from.
inline constexpr char kBatch[] = "Open.bat";
/// The listing the listing capture takes of a folder.
inline constexpr char kListing[] = "tmp.txt";
/// What the commands of a batch say on their error output.
inline constexpr char kMessages[] = "Tmp.Txt";
/// The answers of the one-name checks.
inline constexpr char kChecks[] = "Path.Txt";
/// The copy of a deletion-mode marker, made and read while it is written.
inline constexpr char kMarker[] = "Tmp.txt";
/// The answer of a registry query about one value of the fonts key.
inline constexpr char kRegistryAnswer[] = "Reg.Txt";
/// The editor setting the reports are opened with.
inline constexpr char kEditorSetting[] = "UnLine.Reg";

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

/// A name of the program's own for a file it puts into a folder before the
/// file takes its real name, such as "~GlyphDesk-4711-3.tmp": the process
/// number and a count, so that no other run or step takes the same one.
std::string NewWorkName();

/// Whether `name` is one of the names NewWorkName gives, of any run.
bool IsWorkName(std::string_view name);

}  // namespace glyphdesk::work_files
