#include "cli/cli.h"

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "batch/command_runner.h"
#include "cli/command_line.h"
#include "cli/engine.h"
#include "cli/outlet.h"
#include "common/runtime_error.h"
#include "common/version.h"
#include "console/console.h"
#include "platform/console_device.h"
#include "platform/encoding.h"
#include "platform/process.h"
#include "platform/system.h"

namespace glyphdesk::cli {

namespace {

std::string U8(std::u8string_view text) {
  return std::string(text.begin(), text.end());
}

/// A console that draws nowhere: the engine's screens clear it around every
/// batch file. A key asked of it is a fault of the program, which would
/// otherwise wait for ever: the run ends, saying so on `outlet`.
class NoScreen final : public platform::ConsoleDevice {
 public:
  explicit NoScreen(const Outlet& outlet) : outlet_(outlet) {}
  platform::ScreenInfo Info() override {
    return {{0, 0, platform::kConsoleColumns - 1, platform::kConsoleRows - 1}, {0, 0}, 0x07};
  }
  bool SetCursor(platform::CellPos) override { return true; }
  void FillCells(platform::CellPos, int, char, uint8_t) override {}
  void WriteCells(platform::CellPos, std::string_view, uint8_t) override {}
  void ScrollUp(const platform::CellRect&, uint8_t) override {}
  unsigned OutputCodePage() override { return 936; }
  void SetOutputCodePage(unsigned) override {}
  platform::InputEvent ReadInput() override {
    outlet_.WriteErr(ForTheUser(U8(u8"glyphdesk: 命令行运行中不能等待按键，已停止。\n")));
    platform::ExitProcess(kExitCannotRun);
  }

 private:
  const Outlet& outlet_;
};

/// The run-time error stop of a run without a screen: the failure's message
/// and report on the standard error; it gives exit code 3.
int StopRun(const Outlet& outlet, const RunFailure& failure) {
  std::string text = "glyphdesk: ";
  if (!failure.message.empty()) text += ForTheUser(platform::GbkToUtf8(failure.message)) + "\n";
  for (const char byte : failure.Report()) {
    if (byte != '\r') text += byte;
  }
  outlet.WriteErr(text);
  return kExitCannotRun;
}

std::string HelpText() {
  return U8(
      u8"用法：\n"
      u8"  glyphdesk                          打开主页面（按键操作）\n"
      u8"  glyphdesk add [--json] 文件...      把字体文件加入系统字体库并注册\n"
      u8"  glyphdesk delete [--json] 字体名... 把字体移出系统字体库，保留在备份文件夹中\n"
      u8"  glyphdesk restore [--json] 字体名...\n"
      u8"                                     把备份文件夹中的字体恢复到系统字体库\n"
      u8"  glyphdesk restore --all [--json]   恢复备份文件夹中的全部字体\n"
      u8"  glyphdesk list [--sort name|size|ext|date|none] [--desc] [--json]\n"
      u8"                                     列出系统字体库中的字体（默认按文件名）\n"
      u8"  glyphdesk --help                   显示本说明（Windows 上也可用 /?）\n"
      u8"  glyphdesk --version                显示版本\n"
      u8"\n"
      u8"字体名是字体在系统字体库中的文件名。已是所要状态的项目不会改动。\n"
      u8"--json：每个项目输出一行 JSON 对象（UTF-8），字段有 name、result\n"
      u8"（added、deleted、restored、unchanged 或 refused），被拒绝时还有 reason；\n"
      u8"list 的字段有 name、size、modified、common_name 和 registered。\n"
      u8"\n"
      u8"退出代码：\n"
      u8"  0  每一项都已完成或无需改动\n"
      u8"  1  至少一项被拒绝（其他各项已完成）\n"
      u8"  2  用法错误（未知的选项、命令缺少文件或字体名）\n"
      u8"  3  无法确定结果或无法运行（命令解释器、权限、磁盘）\n");
}

const char* ResultWord(Result result) {
  switch (result) {
    case Result::kAdded:
      return "added";
    case Result::kDeleted:
      return "deleted";
    case Result::kRestored:
      return "restored";
    case Result::kUnchanged:
      return "unchanged";
    case Result::kRefused:
      break;
  }
  return "refused";
}

std::u8string_view ResultLine(Result result) {
  switch (result) {
    case Result::kAdded:
      return u8"已加入系统字体库：";
    case Result::kDeleted:
      return u8"已删除（保留在备份文件夹中）：";
    case Result::kRestored:
      return u8"已恢复到系统字体库：";
    case Result::kUnchanged:
      return u8"无需改动：";
    case Result::kRefused:
      break;
  }
  return u8"没有执行：";
}

/// One item's outcome, its texts as UTF-8.
struct Said {
  std::string name;
  Result result = Result::kRefused;
  std::string reason;
  bool undetermined = false;
};

Said SaidOf(const ItemOutcome& outcome) {
  return {platform::GbkToUtf8(outcome.name), outcome.result, platform::GbkToUtf8(outcome.reason),
          outcome.undetermined};
}

/// Writes the item's line and gives its part of the exit code.
int Tell(const Outlet& outlet, const Said& said, bool json) {
  const bool refused = said.result == Result::kRefused;
  if (json) {
    std::string line =
        "{\"name\":" + JsonString(said.name) + ",\"result\":\"" + ResultWord(said.result) + "\"";
    if (refused) line += ",\"reason\":" + JsonString(said.reason);
    outlet.WriteOut(line + "}\n");
  } else if (refused) {
    outlet.WriteErr(
        ForTheUser(U8(ResultLine(said.result)) + said.name + U8(u8"：") + said.reason + "\n"));
  } else {
    outlet.WriteOut(ForTheUser(U8(ResultLine(said.result)) + said.name + "\n"));
  }
  if (!refused) return kExitDone;
  return said.undetermined ? kExitCannotRun : kExitRefused;
}

/// The file name of a path as given (UTF-8): for the line of one that
/// cannot even be taken to GBK.
std::string NameInPath(const std::string& path) {
  const size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string NoGbkFormReason() {
  return U8(u8"含有 GBK 中没有的字符，命令无法传递。");
}

std::string NoModeReason() {
  return U8(
      u8"还没有设置字体删除方式：请先不带参数运行 glyphdesk，在主页面按 5（删除字体设置）设置。");
}

/// Runs one action on each operand, converted to GBK; an operand with no
/// GBK form is refused before any command.
template <typename Action>
int EachOperand(const Outlet& outlet, const Command& command, bool paths, Action action) {
  int code = kExitDone;
  for (const std::string& operand : command.operands) {
    const std::optional<std::string> gbk = platform::Utf8ToGbkExactly(operand);
    Said said;
    if (!gbk) {
      said = {paths ? NameInPath(operand) : operand, Result::kRefused, NoGbkFormReason(), false};
    } else {
      said = SaidOf(action(*gbk));
    }
    code = std::max(code, Tell(outlet, said, command.json));
  }
  return code;
}

int List(CommandRunner& runner, const Outlet& outlet, const Command& command,
         const FontScope& scope) {
  const std::vector<ListedFont> fonts =
      ListInstalledFonts(runner, command.order, command.json, scope);
  std::string out;
  for (const ListedFont& font : fonts) {
    const std::string name = platform::GbkToUtf8(font.name);
    const std::string common = platform::GbkToUtf8(font.common_name);
    if (command.json) {
      out += "{\"name\":" + JsonString(name) + ",\"size\":" + font.size + ",\"modified\":\"" +
             font.date + "\",\"common_name\":" + (common.empty() ? "null" : JsonString(common)) +
             ",\"registered\":" +
             (font.registered ? JsonString(platform::GbkToUtf8(*font.registered)) : "null") + "}\n";
    } else {
      out += ForTheUser(name + "\t" + font.date + "\t" + font.size + "\t" + common) + "\n";
    }
  }
  outlet.WriteOut(out);
  return kExitDone;
}

int Run(CommandRunner& runner, const Outlet& outlet, const Command& command) {
  switch (command.kind) {
    case Command::Kind::kHelp:
      outlet.WriteOut(ForTheUser(HelpText()));
      return kExitDone;
    case Command::Kind::kVersion:
      outlet.WriteOut(std::string("GlyphDesk ") + kVersion + "\n");
      return kExitDone;
    default:
      break;
  }
  const FontScope& scope = BeginEngineRun(runner);
  switch (command.kind) {
    case Command::Kind::kAdd: {
      bool added = false;
      const int code = EachOperand(outlet, command, true, [&](const std::string& path) {
        ItemOutcome outcome = AddFontAt(runner, path, scope);
        added = added || outcome.result == Result::kAdded;
        return outcome;
      });
      if (added) AnnounceAddedFonts();
      return code;
    }
    case Command::Kind::kDelete: {
      const bool mode_set = StoredDeletionMode(runner) != DeletionMode::kNotSet;
      return EachOperand(outlet, command, false, [&, mode_set](const std::string& name) {
        if (!mode_set)
          return ItemOutcome{name, Result::kRefused, platform::Utf8ToGbk(NoModeReason())};
        return DeleteInstalledFont(runner, name, scope);
      });
    }
    case Command::Kind::kRestore:
      return EachOperand(outlet, command, false, [&](const std::string& name) {
        return RestoreKeptFont(runner, name, scope);
      });
    case Command::Kind::kRestoreAll: {
      int code = kExitDone;
      for (const ItemOutcome& outcome : RestoreEveryKeptFont(runner, scope)) {
        code = std::max(code, Tell(outlet, SaidOf(outcome), command.json));
      }
      return code;
    }
    case Command::Kind::kList:
      return List(runner, outlet, command, scope);
    default:
      return kExitDone;
  }
}

}  // namespace

int CommandLineMain(int argc, char** argv) {
  const std::vector<std::string> args = ArgumentsOf(argc, argv);
  // What the run works through, made here and handed down: the streams of
  // its own lines, a console that draws nowhere, and a runner that starts
  // the system's interpreter, as a run of the screens does.
  const Outlet outlet = Outlet::TakeStandardStreams();
  NoScreen screen(outlet);
  Console console(screen);
  CommandRunner runner(console, platform::SystemProcessLauncher());
#if defined(_WIN32)
  constexpr bool kSlashHelp = true;
#else
  constexpr bool kSlashHelp = false;
#endif
  const ParsedCommandLine parsed = ParseCommandLine(args, kSlashHelp);
  if (!parsed.usage_error.empty()) {
    outlet.WriteErr(ForTheUser("glyphdesk: " + parsed.usage_error + "\n" +
                               U8(u8"用 glyphdesk --help 查看用法。\n")));
    return kExitUsage;
  }
  try {
    return Run(runner, outlet, parsed.command);
  } catch (const RunFailure& failure) {
    return StopRun(outlet, failure);
  }
}

}  // namespace glyphdesk::cli
