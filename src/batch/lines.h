// The one place that knows the command interpreter's syntax: how a text
// becomes an operand, and the lines the program writes into its batch
// files (a font put under its name through a work name, a folder made when
// it is missing, the framing of the batch file itself). The checks
// (batch/checks.h) and the registry's lines (batch/registry_lines.h) sit
// beside it, each with the reader of its answer.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk {

/// `text` as a batch line takes it literally inside double quotes: each
/// percent sign doubled, so that none starts a variable.
std::string LiteralBatchText(std::string_view text);

/// `text` as one operand of a command line, taken literally: in double
/// quotes, each percent sign doubled. Every text from outside the program (a
/// typed path, a listed name) enters a command line through this.
std::string QuotedOperand(std::string_view text);

/// The path of `name` in `folder` as one operand: the folder as the program
/// writes it (its variables such as %windir% expanded by the interpreter),
/// the name literal.
std::string QuotedPath(std::string_view folder, std::string_view name);

namespace batch {

/// The first line of every batch file the program writes.
std::string EchoOffLine();
/// The line that ends a batch file by deleting it.
std::string SelfDeleteLine(std::string_view batch_file);

/// "echo" of a fixed text of the program's (no operator in it).
std::string EchoLine(std::string_view text);
/// Deletes the files `names` (of the current directory, or operands).
std::string DeleteLine(const std::vector<std::string>& names);
/// The same, saying nothing of a name that is not there.
std::string QuietDeleteLine(const std::vector<std::string>& names);
/// Deletes the file `name` in `folder`, its message into `messages`.
std::string DeleteInLine(std::string_view folder, std::string_view name, std::string_view messages);
/// `command` with its error output written into `file` (started afresh).
std::string ErrorsIntoLine(std::string_view command, std::string_view file);
/// Makes `folder` (as the program writes it) when no folder of that name is
/// there.
std::string MakeFolderLine(std::string_view folder);
/// The interpreter writes "COMPUTERNAME=" and the computer's name into
/// `file`.
std::string ComputerNameLine(std::string_view file);

/// Sets the console's code page to `code_page`, saying so.
std::string CodePageLine(int code_page);
/// The same, saying nothing.
std::string QuietCodePageLine(int code_page);
/// Sets the console's window to `columns` by `rows`.
std::string ConsoleSizeLine(int columns, int rows);
/// Sets the console window's title to `title` (no operator in it).
std::string TitleLine(std::string_view title);
/// Opens the web address `address` as it stands (no quotes added).
std::string ExplorerLine(std::string_view address);
/// Opens the web address `address` in double quotes.
std::string ExplorerQuotedLine(std::string_view address);
/// Copies `source` (an operand) to `file`, saying nothing.
std::string QuietCopyLine(std::string_view source, std::string_view file);
/// Appends the line "TEXT" to `file`: "echo" of a fixed text of the
/// program's (no operator in it).
std::string AppendEchoLine(std::string_view text, std::string_view file);

/// One font put under its name in `folder`.
struct Placement {
  std::string source;  ///< the operand of the file where it is now
  std::string folder;  ///< the folder it goes into, as the program writes it
  std::string name;    ///< its name there
  std::string work;    ///< the work name it arrives under before it takes `name`
  bool copy = false;   ///< copied (the source stays) rather than moved
  /// Commands run in the same line, one after the other, only once the font
  /// took its name, such as the registry's; each runs only when the one
  /// before it ended well.
  std::vector<std::string> then;
};

/// The line that puts the file through its work name under its name, its
/// messages into `messages`: nothing happens when the work name is taken
/// (the check and the move are one line), and "ren" refuses a name that is
/// taken, so that no file is ever replaced. A line that stops part way
/// leaves the file under the work name, or the copy not whole under it.
std::string PlacementLine(const Placement& placement, std::string_view messages);

/// `line`, run only when the file `operand` exists.
std::string IfExists(std::string_view operand, std::string_view line);

}  // namespace batch
}  // namespace glyphdesk

namespace glyphdesk::batch {

/// Gives the file `work` in `folder` the name `name`; "ren" refuses a name
/// that is taken. Its messages go to `messages`.
std::string RenameInLine(std::string_view folder, std::string_view work, std::string_view name,
                         std::string_view messages);
/// Moves the file `file` of the current directory to `target`, replacing a
/// file of that name: one step within a folder.
std::string ReplacingMoveLine(std::string_view file, std::string_view target);
/// Copies `source` to `file` in the current directory, when it exists.
std::string CopyWhenThereLine(std::string_view source, std::string_view file);

}  // namespace glyphdesk::batch

namespace glyphdesk::batch {

/// The folder `folder` (as the program writes it) as an operand that names
/// the folder only: a file of that name does not answer for it.
std::string FolderOperand(std::string_view folder);
/// Makes `folder`, as "md" does, saying so when it is there.
std::string MdLine(std::string_view folder);
/// Removes `folder` with everything in it, quietly, its messages into
/// `messages` (started afresh).
std::string RemoveTreeLine(std::string_view folder, std::string_view messages);
/// Moves the file `file` of the current directory to the path `target`.
std::string MoveLine(std::string_view file, std::string_view target);
/// The order "dir" lists in: by name, size, extension or date, each either
/// way, or as the folder delivers its entries.
struct ListingOrder {
  enum class Key { kNone, kName, kSize, kExtension, kDate };
  Key key = Key::kNone;
  bool descending = false;
};
/// Lists `folder` into `file` in the order `order`.
std::string ListingLine(ListingOrder order, std::string_view folder, std::string_view file);
/// Imports the registry script `file`, silently.
std::string ImportLine(std::string_view file);
/// Opens `file` with the program the system opens it with.
std::string StartLine(std::string_view file);

}  // namespace glyphdesk::batch
