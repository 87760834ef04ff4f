// The actions of a run from the command line, carried out by the same moves,
// checks and registration as the screens' ones, one font at a time, each
// telling how it ended. Names and paths are GBK bytes.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/command_runner.h"
#include "common/font_scope.h"
#include "inventory/listing_options.h"
#include "screens/settings.h"

namespace glyphdesk::cli {

/// How one font's action ended.
enum class Result { kAdded, kDeleted, kRestored, kUnchanged, kRefused };

struct ItemOutcome {
  std::string name;  ///< the file's name in the fonts folder
  Result result = Result::kRefused;
  std::string reason;  ///< why, for kRefused (GBK)
  /// Refused because the checks could not tell how things stand, or
  /// because the program may not change the fonts folder or the key here:
  /// not a refusal of this item but a run that could not be carried out.
  bool undetermined = false;
};

/// Before the first action: refuses a run whose work files in the current
/// directory are not the program's own (a link, a folder), and has the
/// interpreter read GBK. Gives whose fonts the run looks after, chosen as a
/// run of the screens chooses them: the `scope` of each action after it.
const FontScope& BeginEngineRun(CommandRunner& runner);

/// The deletion mode the settings folder stores.
DeletionMode StoredDeletionMode(CommandRunner& runner);

/// Copies the font file at `path` into the fonts folder under its file name
/// and registers it. A file of the same bytes there already is kUnchanged; a
/// different one under that name is refused, never replaced.
ItemOutcome AddFontAt(CommandRunner& runner, std::string_view path, const FontScope& scope);

/// Tells the system of the fonts an add put in, once after its last file
/// (the font cache refresh on POSIX, the programs' notice on Windows).
void AnnounceAddedFonts();

/// Moves the installed font `name` into the backup folder. One that is not
/// installed but kept there is kUnchanged.
ItemOutcome DeleteInstalledFont(CommandRunner& runner, std::string_view name,
                                const FontScope& scope);

/// Moves the kept font `name` back into the fonts folder. One that is
/// installed with the same bytes (kept or not) is kUnchanged.
ItemOutcome RestoreKeptFont(CommandRunner& runner, std::string_view name, const FontScope& scope);

/// Restores every font of the backup folder, one outcome each in name order.
std::vector<ItemOutcome> RestoreEveryKeptFont(CommandRunner& runner, const FontScope& scope);

/// One font of the fonts folder as a listing found it.
struct ListedFont {
  std::string name;
  std::string date;         ///< yyyy-mm-dd
  std::string size;         ///< bytes, decimal digits
  std::string common_name;  ///< the catalogue's name, "" when it has none
  /// The registry value that names this file, when `registration` was asked.
  std::optional<std::string> registered;
};

/// The fonts folder in `order`; with `registration`, each font's registry
/// value looked up as well.
std::vector<ListedFont> ListInstalledFonts(CommandRunner& runner, SortOrder order,
                                           bool registration, const FontScope& scope);

}  // namespace glyphdesk::cli
