#include "standin/batch_parser.h"

#include <gtest/gtest.h>

#include <map>

#include "standin/text.h"

namespace glyphdesk::standin {
namespace {

// GBK characters whose second byte is "\", "|" and "^" (癨, 皘, 癪).
const std::string kTrailBackslash = "\xB0\x5C";
const std::string kTrailBar = "\xB0\x7C";
const std::string kTrailCaret = "\xB0\x5E";

std::optional<std::string> Lookup(std::string_view name) {
  static const std::map<std::string, std::string> variables = {
      {"windir", "C:\\Windows"},
      {"userprofile", "C:\\Users\\ann"},
      {"percent", "%windir%"},
  };
  const auto found = variables.find(FoldCase(name));
  if (found == variables.end()) return std::nullopt;
  return found->second;
}

TEST(ExpandPercents, FollowsTheBatchFileRules) {
  const std::vector<std::string> arguments = {"\"Open.bat\"", "one", "two"};
  const struct {
    std::string line;
    std::string expanded;
  } cases[] = {
      {"cd %windir%\\fonts", "cd C:\\Windows\\fonts"},
      {"cd %WinDir%", "cd C:\\Windows"},                         // names ignore case
      {"echo [%nosuch%]", "echo []"},                            // undefined gives empty text
      {"copy 100%%.ttf", "copy 100%.ttf"},                       // %% gives %
      {"\"a%%windir%%&b^!().ttf\"", "\"a%windir%&b^!().ttf\""},  // and is not expanded again
      {"echo %percent%", "echo %windir%"},                       // nor is a value
      {"echo %0 %1 %2 %3 %9.", "echo \"Open.bat\" one two  ."},
      {"echo %*", "echo one two"},
      {"echo 50% off", "echo 50 off"},  // a "%" without partner is dropped
      {"echo %", "echo "},
      {"md \"%userprofile%\\Application Data\"", "md \"C:\\Users\\ann\\Application Data\""},
      {"echo \"%windir%\"", "echo \"C:\\Windows\""},  // quotes do not stop expansion
      {"echo " + kTrailBackslash + "%windir%", "echo " + kTrailBackslash + "C:\\Windows"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ExpandPercents(c.line, Lookup, arguments), c.expanded) << c.line;
  }
}

TEST(EndsWithContinuation, OnlyAnUnescapedCaretOutsideQuotes) {
  EXPECT_TRUE(EndsWithContinuation("echo a ^"));
  EXPECT_FALSE(EndsWithContinuation("echo a ^^"));
  EXPECT_FALSE(EndsWithContinuation("echo \"a ^"));
  EXPECT_FALSE(EndsWithContinuation("echo " + kTrailCaret));
}

std::vector<std::string> Texts(const ParsedLine& line) {
  std::vector<std::string> texts;
  for (const Word& word : line.words) texts.push_back(word.text);
  return texts;
}

TEST(ParseCommandLine, SplitsWordsByQuotesAndCarets) {
  using Words = std::vector<std::string>;
  const struct {
    std::string line;
    Words words;
  } cases[] = {
      {"move /y \"C:\\Windows\\fonts\\My Font.ttf\" \"C:\\Users\\ann\\DFonts\"",
       {"move", "/y", "C:\\Windows\\fonts\\My Font.ttf", "C:\\Users\\ann\\DFonts"}},
      {"copy \"a%windir%&b^!().ttf\" x", {"copy", "a%windir%&b^!().ttf", "x"}},
      {"copy \"a | b < c\"", {"copy", "a | b < c"}},
      {"echo a^&b^|c^>d^<e^^f", {"echo", "a&b|c>d<e^f"}},
      {"echo ^\"a b^\"", {"echo", "\"a", "b\""}},  // an escaped quote groups nothing
      {"del  Path.Txt\tTmp.txt ", {"del", "Path.Txt", "Tmp.txt"}},
      {"copy \"My \"Fonts\\a.ttf", {"copy", "My Fonts\\a.ttf"}},  // quotes inside a word
      {"echo (a) !b!", {"echo", "(a)", "!b!"}},
      {"echo " + kTrailBackslash + kTrailBar + kTrailCaret,
       {"echo", kTrailBackslash + kTrailBar + kTrailCaret}},  // no "|" and no "^" here
  };
  for (const auto& c : cases) {
    const ParsedLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ(parsed.refused, "") << c.line;
    EXPECT_EQ(Texts(parsed), c.words) << c.line;
    EXPECT_TRUE(parsed.redirections.empty()) << c.line;
  }
}

TEST(ParseCommandLine, KeepsQuotesInRawWordsAndRest) {
  const ParsedLine parsed = ParseCommandLine("title  \"a b\" c^&d >x");
  ASSERT_EQ(parsed.words.size(), 3u);
  EXPECT_EQ(parsed.words[1].raw, "\"a b\"");
  EXPECT_TRUE(parsed.words[1].quoted);
  EXPECT_FALSE(parsed.words[2].quoted);
  // One separator after the name is dropped, the one before ">" stays.
  EXPECT_EQ(parsed.rest, " \"a b\" c&d ");
}

TEST(ParseCommandLine, TakesOutRedirections) {
  const struct {
    std::string line;
    std::vector<std::string> words;
    int handle;
    bool append;
    std::string target;
  } cases[] = {
      {"dir /o:-s >tmp.txt", {"dir", "/o:-s"}, 1, false, "tmp.txt"},
      {"set computername >Tmp.Txt", {"set", "computername"}, 1, false, "Tmp.Txt"},
      {"set computername>Tmp.Txt", {"set", "computername"}, 1, false, "Tmp.Txt"},
      {"Dir >Path.Txt", {"Dir"}, 1, false, "Path.Txt"},
      {"echo hi>>\"out file.txt\"", {"echo", "hi"}, 1, true, "out file.txt"},
      {"dir > x.txt /o:n", {"dir", "/o:n"}, 1, false, "x.txt"},
      {"copy a b 2>err.txt", {"copy", "a", "b"}, 2, false, "err.txt"},
      {"echo a1>x", {"echo", "a1"}, 1, false, "x"},
      {"echo \"a > b\" >c", {"echo", "a > b"}, 1, false, "c"},
  };
  for (const auto& c : cases) {
    const ParsedLine parsed = ParseCommandLine(c.line);
    EXPECT_EQ(Texts(parsed), c.words) << c.line;
    ASSERT_EQ(parsed.redirections.size(), 1u) << c.line;
    EXPECT_EQ(parsed.redirections[0].handle, c.handle) << c.line;
    EXPECT_EQ(parsed.redirections[0].append, c.append) << c.line;
    EXPECT_EQ(parsed.redirections[0].target, c.target) << c.line;
  }
}

TEST(ParseCommandLine, RefusesTheOperatorsItDoesNotCarryOut) {
  const struct {
    std::string line;
    std::string refused;
  } cases[] = {
      {"del a & del b", "&"}, {"dir | more", "|"},
      {"sort < a", "<"},      {"move /y \"C:\\Windows\\fonts\\a long name cut sh", "\""},
      {"dir >", ">"},         {"dir >> ", ">>"},
      {"dir >x&y", "&"},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseCommandLine(c.line).refused, c.refused) << c.line;
}

}  // namespace
}  // namespace glyphdesk::standin
