#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace glyphdesk::cli {
namespace {

using Kind = Command::Kind;

std::vector<std::string> Words(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  while (at < line.size()) {
    const size_t end = std::min(line.find(' ', at), line.size());
    if (end > at) words.push_back(line.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

TEST(CommandLineTest, ArgumentsGiveCommands) {
  using enum SortOrder;
  struct Case {
    std::string args;
    Kind kind;
    bool json;
    SortOrder order;
    std::vector<std::string> operands;
  } cases[] = {
      {"add a.ttf b.ttf", Kind::kAdd, false, kNameAscending, {"a.ttf", "b.ttf"}},
      {"add --json a.ttf", Kind::kAdd, true, kNameAscending, {"a.ttf"}},
      {"add a.ttf --json", Kind::kAdd, true, kNameAscending, {"a.ttf"}},
      // After "--" a name that begins with a dash is a file.
      {"add -- --json -x.ttf", Kind::kAdd, false, kNameAscending, {"--json", "-x.ttf"}},
      {"add -", Kind::kAdd, false, kNameAscending, {"-"}},
      {"delete a.ttf", Kind::kDelete, false, kNameAscending, {"a.ttf"}},
      {"restore a.ttf", Kind::kRestore, false, kNameAscending, {"a.ttf"}},
      {"restore --all", Kind::kRestoreAll, false, kNameAscending, {}},
      {"restore --json --all", Kind::kRestoreAll, true, kNameAscending, {}},
      {"list", Kind::kList, false, kNameAscending, {}},
      {"list --desc", Kind::kList, false, kNameDescending, {}},
      {"list --sort size", Kind::kList, false, kSizeAscending, {}},
      {"list --sort=ext --desc", Kind::kList, false, kExtensionDescending, {}},
      {"list --desc --sort date --json", Kind::kList, true, kDateDescending, {}},
      {"list --sort none", Kind::kList, false, kUnsorted, {}},
      {"--help", Kind::kHelp, false, kNameAscending, {}},
      {"-h", Kind::kHelp, false, kNameAscending, {}},
      {"list --help", Kind::kHelp, false, kNameAscending, {}},
      {"add --help", Kind::kHelp, false, kNameAscending, {}},
      {"--version", Kind::kVersion, false, kNameAscending, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args);
    const ParsedCommandLine parsed = ParseCommandLine(Words(c.args), false);
    ASSERT_EQ(parsed.usage_error, "");
    EXPECT_EQ(parsed.command.kind, c.kind);
    EXPECT_EQ(parsed.command.json, c.json);
    if (c.kind == Kind::kList) {
      EXPECT_EQ(parsed.command.order, c.order);
    }
    EXPECT_EQ(parsed.command.operands, c.operands);
  }
}

TEST(CommandLineTest, ArgumentsThatMakeNoCommand) {
  const std::string cases[] = {
      "",
      "frob",
      "--frob",
      "add",
      "add --json",
      "add --all",
      "delete",
      "delete --all",
      "restore",
      "restore --all a.ttf",
      "add --bogus a.ttf",
      "list a.ttf",
      "list --sort",
      "list --sort colour",
      "list --sort none --desc",
      "add --desc a.ttf",
      "--version 2",
      "frob --help",
      "/?",
  };
  for (const std::string& args : cases) {
    SCOPED_TRACE(args);
    EXPECT_NE(ParseCommandLine(Words(args), false).usage_error, "");
  }
}

TEST(CommandLineTest, SlashQuestionMarkAsksForHelpWhereAsked) {
  EXPECT_EQ(ParseCommandLine({"/?"}, true).command.kind, Kind::kHelp);
  EXPECT_EQ(ParseCommandLine({"add", "/?"}, true).command.kind, Kind::kHelp);
  // A file of that name after "--" is a file still.
  EXPECT_EQ(ParseCommandLine({"add", "--", "/?"}, true).command.operands,
            std::vector<std::string>{"/?"});
}

}  // namespace
}  // namespace glyphdesk::cli
