#include "batch/lines.h"

namespace glyphdesk {

std::string LiteralBatchText(std::string_view text) {
  std::string literal;
  for (char byte : text) {
    literal += byte;
    if (byte == '%') literal += '%';
  }
  return literal;
}

std::string QuotedOperand(std::string_view text) {
  return "\"" + LiteralBatchText(text) + "\"";
}

std::string QuotedPath(std::string_view folder, std::string_view name) {
  return "\"" + std::string(folder) + "\\" + LiteralBatchText(name) + "\"";
}

namespace batch {

std::string EchoOffLine() {
  return "@echo off";
}

std::string SelfDeleteLine(std::string_view batch_file) {
  return "del " + std::string(batch_file);
}

std::string EchoLine(std::string_view text) {
  return "echo " + std::string(text);
}

std::string DeleteLine(const std::vector<std::string>& names) {
  std::string line = "del";
  for (const std::string& name : names) line += " " + name;
  return line;
}

std::string QuietDeleteLine(const std::vector<std::string>& names) {
  return DeleteLine(names) + " 2>nul";
}

std::string DeleteInLine(std::string_view folder, std::string_view name,
                         std::string_view messages) {
  return "del " + QuotedPath(folder, name) + " 2>>" + std::string(messages);
}

std::string ErrorsIntoLine(std::string_view command, std::string_view file) {
  return std::string(command) + " 2>" + std::string(file);
}

std::string MakeFolderLine(std::string_view folder) {
  // The backslash behind the folder tests for a folder, not a file.
  const std::string quoted(folder);
  return "if not exist \"" + quoted + "\\\" md \"" + quoted + "\"";
}

std::string ComputerNameLine(std::string_view file) {
  // No blank before the redirection: Wine's interpreter takes it as part of
  // the name.
  return "set computername>" + std::string(file);
}

std::string CodePageLine(int code_page) {
  return "chcp " + std::to_string(code_page);
}

std::string QuietCodePageLine(int code_page) {
  return CodePageLine(code_page) + " >nul";
}

std::string ConsoleSizeLine(int columns, int rows) {
  return "MODE con: COLS=" + std::to_string(columns) + " LINES=" + std::to_string(rows);
}

std::string TitleLine(std::string_view title) {
  return "title " + std::string(title);
}

std::string ExplorerLine(std::string_view address) {
  return "explorer " + std::string(address);
}

std::string ExplorerQuotedLine(std::string_view address) {
  return ExplorerLine("\"" + std::string(address) + "\"");
}

std::string QuietCopyLine(std::string_view source, std::string_view file) {
  return "copy " + std::string(source) + " " + std::string(file) + " >nul 2>nul";
}

std::string AppendEchoLine(std::string_view text, std::string_view file) {
  return EchoLine(text) + ">>" + std::string(file);
}

std::string PlacementLine(const Placement& placement, std::string_view messages) {
  const std::string into = QuotedPath(placement.folder, placement.work);
  const std::string to_messages = " 2>>" + std::string(messages);
  // "if" takes the rest of the line: with the work name taken nothing runs.
  // "ren" gives the work file the font's name and refuses a name that is
  // taken; it runs only once the copy or move has ended well, and what
  // follows only once the font has its name. A copy keeps its source's
  // read-only attribute: the program's own copy is made writable first, so
  // that a line that removes it is never refused.
  const std::string writable =
      placement.copy ? " && attrib -r " + into + " >nul" + to_messages : std::string();
  std::string line = "if not exist " + into + " " + (placement.copy ? "copy " : "move ") +
                     placement.source + " " + into + " >nul" + to_messages + writable + " && ren " +
                     into + " " + QuotedOperand(placement.name) + to_messages;
  for (const std::string& then : placement.then) line += " && " + then;
  return line;
}

std::string IfExists(std::string_view operand, std::string_view line) {
  return "if exist " + std::string(operand) + " " + std::string(line);
}

}  // namespace batch
}  // namespace glyphdesk

namespace glyphdesk::batch {

std::string RenameInLine(std::string_view folder, std::string_view work, std::string_view name,
                         std::string_view messages) {
  return "ren " + QuotedPath(folder, work) + " " + QuotedOperand(name) + " 2>>" +
         std::string(messages);
}

std::string ReplacingMoveLine(std::string_view file, std::string_view target) {
  return "move /y " + std::string(file) + " " + std::string(target) + " >nul 2>nul";
}

std::string CopyWhenThereLine(std::string_view source, std::string_view file) {
  return IfExists(source, QuietCopyLine(source, file));
}

}  // namespace glyphdesk::batch

namespace glyphdesk::batch {

std::string FolderOperand(std::string_view folder) {
  return "\"" + std::string(folder) + "\\\"";
}

std::string MdLine(std::string_view folder) {
  return "md \"" + std::string(folder) + "\"";
}

std::string RemoveTreeLine(std::string_view folder, std::string_view messages) {
  return ErrorsIntoLine("rd /s /q \"" + std::string(folder) + "\"", messages);
}

std::string MoveLine(std::string_view file, std::string_view target) {
  return "move " + std::string(file) + " " + std::string(target);
}

std::string ListingLine(ListingOrder order, std::string_view folder, std::string_view file) {
  std::string line = "dir ";
  if (order.key != ListingOrder::Key::kNone) {
    using Key = ListingOrder::Key;
    const char letter = order.key == Key::kName   ? 'n'
                        : order.key == Key::kSize ? 's'
                        : order.key == Key::kDate ? 'd'
                                                  : 'e';
    line.append(order.descending ? "/o:-" : "/o:").append(1, letter).append(" ");
  }
  // The folder is named in quotes, so that a path with spaces stays one
  // operand.
  return line + "\"" + std::string(folder) + "\" >" + std::string(file);
}

std::string ImportLine(std::string_view file) {
  return "regedit /s " + std::string(file);
}

std::string StartLine(std::string_view file) {
  return "start " + std::string(file);
}

}  // namespace glyphdesk::batch
