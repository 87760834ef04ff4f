// The built-in commands: one file each, collected in one table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "standin/batch_parser.h"
#include "standin/context.h"

namespace glyphdesk::standin {

/// A command as the line gave it.
struct Invocation {
  std::string name;         // as written
  std::vector<Word> words;  // the words after the name
  std::string rest;         // the text after the name (see ParsedLine::rest)
  /// The character that joined the name to its text, as "." in "echo." or
  /// "/" in "dir/o:n"; 0 when a separator followed the name.
  char joined = 0;

  /// The words that are not switches ("/x" outside quotes).
  std::vector<Word> Operands() const;
  /// The switches, in capitals without the "/": "S", "Q", "O:-N".
  std::vector<std::string> Switches() const;
  bool HasSwitch(std::string_view letter) const;
};

/// Returns the exit status: 0 for success, 1 for failure.
using CommandFunction = int (*)(Context&, const Invocation&);

struct Command {
  const char* name;
  const char* alias;  // nullptr when there is none
  CommandFunction run;
  /// Succeeding leaves %errorlevel% as it was (echo, rem, title in a batch
  /// file); a failure still sets it.
  bool keeps_errorlevel = false;
};

extern const Command kAttribCommand;
extern const Command kCdCommand;
extern const Command kChcpCommand;
extern const Command kCopyCommand;
extern const Command kDelCommand;
extern const Command kDirCommand;
extern const Command kEchoCommand;
extern const Command kExplorerCommand;
extern const Command kMdCommand;
extern const Command kModeCommand;
extern const Command kMoveCommand;
extern const Command kRdCommand;
extern const Command kRegCommand;
extern const Command kRegeditCommand;
extern const Command kRemCommand;
extern const Command kRenCommand;
extern const Command kSetCommand;
extern const Command kStartCommand;
extern const Command kTitleCommand;

/// The command called `name` (letter case ignored), or nullptr.
const Command* FindCommand(std::string_view name);

/// The two-line message for a command that is not known.
void ReportUnknownCommand(Context& context, std::string_view name);

// Shared by the commands.

/// Prints the message for a path that could not be resolved or used.
void ReportResolveError(Context& context, const Resolved& resolved, bool is_file);

/// Starts the opener on `target` (a host path or a web address), detached,
/// its output kept away from the terminal. Nothing happens without an opener.
void OpenWithDesktop(const Context& context, const std::string& target);

/// "http://..." and the like: a scheme of two or more letters and a colon.
bool IsWebAddress(std::string_view text);

}  // namespace glyphdesk::standin
