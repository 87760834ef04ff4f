#include "screens/entered_paths.h"

#include <gtest/gtest.h>

#include "support/screen.h"

namespace glyphdesk {
namespace {

using Paths = std::vector<std::string>;

/// A pasted line break as the line editor stores it.
std::string Break() {
  return std::string(1, kPathBreak);
}

TEST(EnteredPaths, AWindowsConsoleLineGivesItsPaths) {
  const struct {
    std::string line;
    Paths paths;
  } cases[] = {
      {"E:\\a.ttf", {"E:\\a.ttf"}},
      {"E:\\My Fonts\\a.ttf", {"E:\\My Fonts\\a.ttf"}},
      {"\"E:\\My Fonts\\a.ttf\"", {"E:\\My Fonts\\a.ttf"}},
      {"\"E:\\My Fonts\\a.ttf", {"E:\\My Fonts\\a.ttf"}},
      {"E:\\My Fonts\\a.ttf\"", {"E:\\My Fonts\\a.ttf"}},
      {"", {}},
      {"   ", {}},
      {"\"", {}},
      {"\"\"", {}},
      {"\" \"", {}},
      // Several files dragged in at once.
      {"\"E:\\a b.ttf\" \"E:\\c.ttf\"", {"E:\\a b.ttf", "E:\\c.ttf"}},
      {"E:\\a.ttf \"E:\\b c.ttf\" E:\\d.ttf", {"E:\\a.ttf", "E:\\b c.ttf", "E:\\d.ttf"}},
      {"\"E:\\a.ttf\"\"E:\\b.ttf\"", {"E:\\a.ttf", "E:\\b.ttf"}},
      {"\"E:\\a.ttf\" \"E:\\b c", {"E:\\a.ttf", "E:\\b c"}},
      {"\"E:\\a&b.ttf\" \"E:\\c|d>e.ttf\"", {"E:\\a&b.ttf", "E:\\c|d>e.ttf"}},
      // Pasted line breaks separate paths, each part read by the same rules;
      // blanks at the end of a part are no part of its path.
      {"E:\\a.ttf" + Break() + "E:\\b c.ttf", {"E:\\a.ttf", "E:\\b c.ttf"}},
      {"E:\\a.ttf  " + Break() + Break() + "\"E:\\b.ttf\"" + Break(), {"E:\\a.ttf", "E:\\b.ttf"}},
      {Break() + Break(), {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PathsOfLine(c.line, DropForm::kWindowsConsole), c.paths) << c.line;
  }
}

TEST(EnteredPaths, ATerminalsLineGivesItsPaths) {
  const struct {
    std::string line;
    Paths paths;
  } cases[] = {
      {"'/tmp/a b.ttf'", {"/tmp/a b.ttf"}},
      {"'/tmp/a b.ttf' ", {"/tmp/a b.ttf"}},
      {"'/tmp/a b.ttf' '/tmp/c.ttf'", {"/tmp/a b.ttf", "/tmp/c.ttf"}},
      {"'/tmp/it'\\''s.ttf'", {"/tmp/it's.ttf"}},
      // A double quote inside single quotes is a byte of the one path.
      {"'/tmp/a \"b\" c.ttf'", {"/tmp/a \"b\" c.ttf"}},
      // Quotes that do not close: the part is read as it stands.
      {"'/tmp/a.ttf", {"'/tmp/a.ttf"}},
      {"' ' '' '/tmp/a.ttf' ", {"/tmp/a.ttf"}},
      // A name that begins and ends with a quote, given unquoted or in double
      // quotes.
      {"/tmp/'a'.ttf", {"/tmp/'a'.ttf"}},
      {"\"'a.ttf'\"", {"'a.ttf'"}},
      {"'a.ttf'" + Break() + "'/tmp/b c.ttf'", {"a.ttf", "/tmp/b c.ttf"}},
      // A double quote splits nothing: it may be a byte of the name.
      {"/tmp/a \"b\" c.ttf", {"/tmp/a \"b\" c.ttf"}},
      {"\"/tmp/a b.ttf\"", {"/tmp/a b.ttf"}},
      {"\"/tmp/a.ttf\" \"/tmp/b.ttf\"", {"/tmp/a.ttf\" \"/tmp/b.ttf"}},
      {"/tmp/a.ttf" + Break() + "/tmp/b\"c.ttf", {"/tmp/a.ttf", "/tmp/b\"c.ttf"}},
      {"", {}},
      {"\" \"", {}},
      // Quotes not at its ends are bytes of a name, which is refused for them.
      {" \"\" ", {" \"\" "}},
      {Break() + "  ", {}},
      // A blank at the end of a bare path is a byte of its name.
      {"/tmp/a.ttf " + Break() + "/tmp/b.ttf", {"/tmp/a.ttf ", "/tmp/b.ttf"}},
  };
  for (const auto& c : cases)
    EXPECT_EQ(PathsOfLine(c.line, DropForm::kTerminal), c.paths) << c.line;
}

TEST(EnteredPaths, AnEntryNoCommandCanCarryIsRefused) {
  const auto entry = [](std::string text, bool inexact = false) {
    PathLine line;
    line.text = text;
    line.inexact = inexact;
    return line;
  };
  EXPECT_FALSE(RefusalOfEntry(entry("E:\\a.ttf")));
  EXPECT_FALSE(RefusalOfEntry(entry("E:\\a\x80.ttf"))) << "the euro sign has a GBK form";
  EXPECT_FALSE(RefusalOfEntry(entry("")));
  EXPECT_TRUE(RefusalOfEntry(entry("E:\\a.ttf", true)));
#if !defined(_WIN32)
  EXPECT_TRUE(RefusalOfEntry(entry("'/tmp/a \"b\" c.ttf'")));
  EXPECT_TRUE(RefusalOfEntry(entry("/tmp/a \"b\" c.ttf")));
  EXPECT_TRUE(RefusalOfEntry(entry("/tmp/a\\b.ttf")));
  EXPECT_FALSE(RefusalOfEntry(entry("E:\\a\\b.ttf"))) << "a drive path takes backslashes";
#endif
}

}  // namespace
}  // namespace glyphdesk
