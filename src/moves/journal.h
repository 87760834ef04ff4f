// The record of an action that moves fonts: written into the settings folder
// before the action changes anything, removed when it is over. A record
// that a start-up finds was left by a run that ended part way; recovery
// then finishes or undoes each of its moves, so that every font stands under
// its own name in one place and the registry agrees with the folders.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/checks.h"
#include "batch/command_runner.h"
#include "batch/registry_lines.h"
#include "common/short_text.h"

namespace glyphdesk {

/// One font of an action: where it goes, through which work names, and what
/// the registry gets once it is there.
struct PlannedMove {
  enum class Registry { kNone, kWrite, kRemove };
  std::string name;  ///< the font's file name, the same at both ends
  /// The folder it is in (as the program writes it), or empty for a file
  /// of the user's, then at `path`.
  std::string from;
  std::string path;
  std::string to;    ///< the folder it goes into
  std::string work;  ///< its name in `to` before it takes `name`
  /// Its name in `from` on a way back (after its name was found taken).
  std::string back;
  Registry registry = Registry::kNone;
  std::string key;    ///< the registry key of the value
  std::string value;  ///< the value's name
  std::string data;   ///< the value's data: the file it names
};

/// What an action is about to do, move by move.
struct Journal {
  std::vector<PlannedMove> moves;
};

/// The record as text: one field a line ("字体：a.ttf"), a blank line
/// between moves, closed by a line that says the record is whole; the
/// marks of the moves done follow it as they happen.
std::string JournalText(const Journal& journal);
/// The record in `text`; nothing when it is not a whole record.
std::optional<Journal> ParseJournal(std::string_view text);

/// Writes the record into the current directory and gives the lines that
/// put it into the settings folder (under a work name there first, then by
/// one rename), to be the first lines of the batch that acts.
std::vector<std::string> JournalLines(const Journal& journal);
/// The line that marks the `number`th move of the record (from 1) done:
/// the font took its name at its destination. A mark is for the reader;
/// recovery checks every move all the same.
std::string JournalMarkLine(size_t number);
/// The line that removes the record once the action is over.
std::string JournalRemovalLine();
/// The line that copies a record left in the settings folder into the
/// current directory, for start-up.
std::string JournalCopyLine();

/// What a check of the folders found of one recorded move.
struct MoveState {
  Presence source = Presence::kUnknown;  ///< `name` in `from` (kPresent for a user's file)
  Presence target = Presence::kUnknown;  ///< `name` in `to`
  Presence work = Presence::kUnknown;    ///< `work` in `to`
  Presence back = Presence::kUnknown;    ///< `back` in `from`
  batch::RegistryValue value;            ///< the value, when the move has one
};

/// How recovery settles one move.
struct Settling {
  enum class Kind {
    kDone,     ///< the font is (or is put) under its name in `to`
    kUndone,   ///< the font is (or is put back) under its name where it was
    kUnknown,  ///< the checks could not tell: nothing is touched
  };
  Kind kind = Kind::kUnknown;
  std::vector<std::string> lines;  ///< what puts it right, in one batch
};

/// Decides, from what the checks found, what puts one recorded move right:
/// a font under its work name at the destination takes its name there
/// (`finish`) or goes back where it was. Touches only the files and the
/// value the record names.
Settling SettleMove(const PlannedMove& move, const MoveState& state, bool finish = true);

/// Asks, in one batch file, what each of `moves` left, and gives what puts
/// each right (SettleMove), in their order; the caller runs their lines.
std::vector<Settling> SettleMoves(CommandRunner& runner, const std::vector<PlannedMove>& moves,
                                  bool finish);

/// At start-up, when the current directory holds the copy of a record left
/// by an earlier run: checks what its moves left, puts each right, removes
/// the record and its copy, and gives the line for the menu's first row;
/// empty when there was no record.
ShortText RecoverLeftJournal(CommandRunner& runner);

}  // namespace glyphdesk
