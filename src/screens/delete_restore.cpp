#include "screens/delete_restore.h"

#include "batch/io.h"
#include "inventory/font_report.h"
#include "inventory/font_table.h"
#include "moves/font_moves.h"
#include "moves/font_registration.h"
#include "screens/code_entry.h"
#include "screens/listing_choice.h"

namespace glyphdesk {

namespace {

/// Moves the font of row `code` within `scope` and marks the row when it
/// went; the line for row 1 says how it went.
ShortText MoveRow(CommandRunner& runner, FontTable& table, int32_t code, const FontScope& scope,
                  MoveOutcome (*move)(CommandRunner&, std::string_view, const FontScope&),
                  ShortText (*line)(std::string_view, const MoveOutcome&)) {
  const std::string_view name = table.Name(code);
  const MoveOutcome outcome = move(runner, name, scope);
  if (outcome.moved) table.MarkHandled(code);
  return line(name, outcome);
}

CodeEntryVariant DeleteVariant(CommandRunner& runner, const FontScope& scope) {
  return {
      u8"①若要删除 微软雅黑.TFF 字体，则输入它所对应的编号（开头的“0”可忽略）",
      u8"④按 Enter 回车 键确认删除",
      u8"请输入（拖动）待删除字体的代码：",
      u8"）已删除！",
      [&runner, &scope](FontTable& table, int32_t code) {
        return MoveRow(runner, table, code, scope, DeleteRegisteredFont, DeletionLine);
      },
  };
}

CodeEntryVariant RestoreVariant(CommandRunner& runner, const FontScope& scope) {
  return {
      u8"①若要恢复 微软雅黑.TFF 字体，则输入它所对应的编号（开头的“0”可忽略）",
      u8"④按 Enter 回车 键确认恢复",
      u8"请输入（拖动）待恢复字体的代码：",
      u8"）已恢复！",
      [&runner, &scope](FontTable& table, int32_t code) {
        return MoveRow(runner, table, code, scope, RestoreRegisteredFont, RestoringLine);
      },
  };
}

struct OperationScreen {
  const char8_t* heading;
  Folder folder;
  CodeEntryVariant variant;
};

void RunOperationScreen(Io& io, const OperationScreen& screen, FontInventory& inventory) {
  // The marks of every row an earlier listing left, past the count too.
  inventory.table.ClearMarks();
  const ListingChoice choice = AskListing(io.console, Gbk(screen.heading));
  if (choice.kind == ListingChoice::Kind::kBack) return;
  if (choice.kind == ListingChoice::Kind::kList) {
    ListFonts(io.runner, inventory, choice.order, Report::kNumbered, screen.folder);
  }
  // An order question answered with 0 opens the code entry on the table as
  // the last listing anywhere left it.
  io.console.ClrScr();
  CodeEntry(io.console, screen.variant, inventory.table);
}

}  // namespace

void DeleteScreen(Io& io, FontInventory& inventory) {
  RunOperationScreen(io,
                     {u8"欢迎使用 批量删除字体 插件，请先列出表格！", Folder::kFonts,
                      DeleteVariant(io.runner, inventory.scope)},
                     inventory);
}

void RestoreScreen(Io& io, FontInventory& inventory) {
  RunOperationScreen(io,
                     {u8"欢迎使用 恢复已删字体 插件，请先列出表格！", Folder::kBackup,
                      RestoreVariant(io.runner, inventory.scope)},
                     inventory);
}

}  // namespace glyphdesk
