#include "cli/command_line.h"

#include <optional>
#include <string_view>

namespace glyphdesk::cli {

namespace {

/// A UTF-8 literal as the bytes of a std::string.
std::string U8(std::u8string_view text) {
  return std::string(text.begin(), text.end());
}

ParsedCommandLine Usage(std::string why) {
  ParsedCommandLine parsed;
  parsed.usage_error = std::move(why);
  return parsed;
}

/// The ascending and descending order of a --sort key.
bool OrderOf(std::string_view key, bool descending, SortOrder* order) {
  struct Key {
    std::string_view name;
    SortOrder ascending, descending;
  };
  static constexpr Key kKeys[] = {
      {"name", SortOrder::kNameAscending, SortOrder::kNameDescending},
      {"size", SortOrder::kSizeAscending, SortOrder::kSizeDescending},
      {"ext", SortOrder::kExtensionAscending, SortOrder::kExtensionDescending},
      {"date", SortOrder::kDateAscending, SortOrder::kDateDescending},
  };
  for (const Key& each : kKeys) {
    if (each.name == key) {
      *order = descending ? each.descending : each.ascending;
      return true;
    }
  }
  return false;
}

/// What the options after the verb asked for; the operands go straight into
/// the command.
struct Options {
  bool help = false, all = false, descending = false;
  std::string sort = "name";
};

/// Reads the words after the verb into `options` and the command's operands;
/// gives the usage line of a word it does not take, or nothing.
std::optional<std::string> ReadOptions(const std::vector<std::string>& args, bool slash_help,
                                       Options* options, Command* command) {
  const std::string& verb = args[0];
  bool options_ended = false;
  for (size_t i = 1; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (options_ended || arg.empty() || arg[0] != '-' || arg == "-") {
      if (slash_help && arg == "/?" && !options_ended) {
        options->help = true;
        continue;
      }
      command->operands.push_back(arg);
    } else if (arg == "--") {
      options_ended = true;
    } else if (arg == "--help" || arg == "-h") {
      options->help = true;
    } else if (arg == "--json") {
      command->json = true;
    } else if (arg == "--all" && verb == "restore") {
      options->all = true;
    } else if (arg == "--desc" && verb == "list") {
      options->descending = true;
    } else if ((arg == "--sort" || arg.rfind("--sort=", 0) == 0) && verb == "list") {
      if (arg == "--sort") {
        if (++i == args.size())
          return U8(u8"--sort 后面要给出排序方式：name、size、ext、date 或 none。");
        options->sort = args[i];
      } else {
        options->sort = arg.substr(7);
      }
    } else {
      return U8(u8"未知的选项：") + arg;
    }
  }
  return std::nullopt;
}

/// add, delete or restore: at least one operand, or restore --all and none.
ParsedCommandLine FontCommand(const std::string& verb, const Options& options,
                              ParsedCommandLine parsed) {
  Command& command = parsed.command;
  command.kind = verb == "add"      ? Command::Kind::kAdd
                 : verb == "delete" ? Command::Kind::kDelete
                                    : Command::Kind::kRestore;
  if (options.all) {
    if (!command.operands.empty()) return Usage(U8(u8"restore --all 不带字体名。"));
    command.kind = Command::Kind::kRestoreAll;
    return parsed;
  }
  if (command.operands.empty()) {
    return Usage(verb == "add"      ? U8(u8"add 后面要给出至少一个字体文件。")
                 : verb == "delete" ? U8(u8"delete 后面要给出至少一个字体名。")
                                    : U8(u8"restore 后面要给出至少一个字体名，或 --all。"));
  }
  return parsed;
}

/// list: no operands, and an order from --sort and --desc.
ParsedCommandLine ListCommand(const Options& options, ParsedCommandLine parsed) {
  Command& command = parsed.command;
  command.kind = Command::Kind::kList;
  if (!command.operands.empty()) return Usage(U8(u8"list 不带参数：") + command.operands[0]);
  if (options.sort == "none") {
    if (options.descending) return Usage(U8(u8"--desc 不能与 --sort none 同用。"));
    command.order = SortOrder::kUnsorted;
  } else if (!OrderOf(options.sort, options.descending, &command.order)) {
    return Usage(U8(u8"未知的排序方式：") + options.sort +
                 U8(u8"（可用 name、size、ext、date 或 none）"));
  }
  return parsed;
}

}  // namespace

ParsedCommandLine ParseCommandLine(const std::vector<std::string>& args, bool slash_help) {
  ParsedCommandLine parsed;
  Command& command = parsed.command;
  if (args.empty()) return Usage(U8(u8"没有给出命令。"));
  const std::string& verb = args[0];
  Options options;
  if (std::optional<std::string> why = ReadOptions(args, slash_help, &options, &command))
    return Usage(std::move(*why));
  if (verb == "--help" || verb == "-h" || (slash_help && verb == "/?") || options.help) {
    if (verb != "--help" && verb != "-h" && verb != "/?" && verb != "add" && verb != "delete" &&
        verb != "restore" && verb != "list" && verb != "--version") {
      return Usage(U8(u8"未知的命令：") + verb);
    }
    command.kind = Command::Kind::kHelp;
    return parsed;
  }
  if (verb == "--version") {
    command.kind = Command::Kind::kVersion;
    if (!command.operands.empty()) return Usage(U8(u8"--version 不带参数。"));
    return parsed;
  }
  if (verb == "add" || verb == "delete" || verb == "restore")
    return FontCommand(verb, options, std::move(parsed));
  if (verb == "list") return ListCommand(options, std::move(parsed));
  if (!verb.empty() && verb[0] == '-') return Usage(U8(u8"未知的选项：") + verb);
  return Usage(U8(u8"未知的命令：") + verb);
}

}  // namespace glyphdesk::cli
