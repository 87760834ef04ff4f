#include "operations/font_moves.h"

#include <optional>
#include <string>

#include "common/folders.h"
#include "inventory/presence_check.h"
#include "operations/refusal_reasons.h"
#include "services/command_runner.h"
#include "services/screen_text.h"

namespace glyphdesk {

namespace {

ShortText UnsafeNameReason() {
  return Gbk(u8"文件名含有不能写入命令的字符。");
}
ShortText NotWholeReason() {
  return Gbk(u8"文件没有完整移动。");
}

/// Why a move of `name` is not even tried, if it is not.
std::optional<ShortText> RefusalOf(std::string_view name) {
  if (name.empty()) return FileNotFoundReason();
  for (const char byte : name) {
    // A control byte could end the command line; a double quote would end
    // the operand; a wildcard would move every file it matches.
    if (static_cast<unsigned char>(byte) < 32 || byte == '"' || byte == '*' || byte == '?') {
      return UnsafeNameReason();
    }
  }
  if (NameTooLong(name)) return NameTooLongReason();
  return std::nullopt;
}

struct Move {
  const char* from;
  const char* to;
  /// The move's command line, `name` inserted literally.
  std::string command;
  /// A file of the name in `to` is left alone and the move refused.
  bool keep_existing;
};

MoveOutcome CheckedMove(std::string_view name, const Move& move) {
  MoveOutcome outcome;
  if (std::optional<ShortText> refusal = RefusalOf(name)) {
    outcome.reason = *refusal;
    return outcome;
  }
  const std::optional<ShortText> size = FileSizeInFolder(move.from, name);
  if (!size) {
    outcome.reason = FileNotFoundReason();
    return outcome;
  }
  if (move.keep_existing && FileSizeInFolder(move.to, name)) {
    outcome.reason = AlreadyPresentReason();
    return outcome;
  }
  const ShortText message = RunCommandForErrorLine(move.command);
  outcome.moved = !FileSizeInFolder(move.from, name) && FileSizeInFolder(move.to, name) == size;
  if (!outcome.moved) outcome.reason = message.Empty() ? NotWholeReason() : message;
  return outcome;
}

/// The screen's rows are 80 columns wide.
constexpr size_t kRowWidth = 80;

ShortText OutcomeLine(std::string_view name, const MoveOutcome& outcome, std::u8string_view done,
                      std::u8string_view not_done) {
  const ShortText after = outcome.moved ? Gbk(done) : Gbk(not_done) + outcome.reason;
  return FittedAround(Gbk(u8"字体 "), name, after, kRowWidth);
}

/// Makes the settings folder and the backup folder in it, where missing.
void MakeBackupFolder() {
  // An md of a folder that is there fails and changes nothing.
  RunCommand(ShortText("md \"%userprofile%\\Application Data\\Morvex\""));
  RunCommand(ShortText("md \"") + kSettingsFolder + "\"");
  RunCommand(ShortText("md \"") + kBackupFolder + "\"");
}

}  // namespace

MoveOutcome DeleteFont(std::string_view name) {
  MakeBackupFolder();
  // The backslash behind the backup folder makes the move refuse a
  // destination that is not a folder: were DFonts a file, a move without it
  // would put the font in its place under that name.
  const std::string command = std::string("move /y \"") + kFontsFolder + "\\" +
                              LiteralBatchText(name) + "\" \"" + kBackupFolder + "\\\"";
  return CheckedMove(name, {kFontsFolder, kBackupFolder, command, false});
}

MoveOutcome RestoreFont(std::string_view name) {
  const std::string command = std::string("move /y \"") + kBackupFolder + "\\" +
                              LiteralBatchText(name) + "\" \"" + kFontsFolder + "\"";
  return CheckedMove(name, {kBackupFolder, kFontsFolder, command, true});
}

ShortText DeletionLine(std::string_view name, const MoveOutcome& outcome) {
  return OutcomeLine(name, outcome, u8" 删除成功！", u8" 没有删除：");
}

ShortText RestoringLine(std::string_view name, const MoveOutcome& outcome) {
  return OutcomeLine(name, outcome, u8" 恢复成功！", u8" 没有恢复：");
}

}  // namespace glyphdesk
