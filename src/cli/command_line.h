// What a run from the command line is asked to do: its arguments read into
// one command, or why they make none.
#pragma once

#include <string>
#include <vector>

#include "inventory/listing_options.h"

namespace glyphdesk::cli {

/// The exit codes of a run from the command line.
inline constexpr int kExitDone = 0;       ///< every item done or unchanged
inline constexpr int kExitRefused = 1;    ///< an item refused; the others done
inline constexpr int kExitUsage = 2;      ///< the arguments make no command
inline constexpr int kExitCannotRun = 3;  ///< could not tell, or could not run

struct Command {
  enum class Kind { kHelp, kVersion, kAdd, kDelete, kRestore, kRestoreAll, kList };
  Kind kind = Kind::kHelp;
  bool json = false;
  SortOrder order = SortOrder::kNameAscending;  ///< for kList
  std::vector<std::string> operands;            ///< files to add, names to delete or restore
};

struct ParsedCommandLine {
  Command command;
  /// Why the arguments make no command (UTF-8); empty when they do.
  std::string usage_error;
};

/// Reads the arguments after the program's name. `slash_help`: "/?" asks for
/// the help too, as on Windows. "--" ends the options: what follows is
/// operands, even when it begins with "-".
ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, bool slash_help);

}  // namespace glyphdesk::cli
