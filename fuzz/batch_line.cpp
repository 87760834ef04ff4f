// One batch line through the stand-in's parser: percent expansion, the test
// for a continued line, and the split into words and redirections.
//
// The first byte of an input chooses what the rest is:
//   even  a batch line, parsed as the interpreter parses it;
//   odd   names, one a line, made GBK (a lead byte always with a second
//         byte of GBK's range, no double quote, no control byte), each
//         written into the command lines the tool writes, with the tool's
//         own quoting, and read back by the interpreter's parser.
// Properties: every operand the tool writes is read back as the same
// operand, on a line that is neither refused nor continued; a parsed line
// holds no redirection without a file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/checks.h"
#include "batch/registry_lines.h"
#include "batch/work_files.h"
#include "fuzz_check.h"
#include "moves/font_moves.h"
#include "moves/font_registration.h"
#include "standin/batch_parser.h"

namespace glyphdesk::fuzz {
namespace {

using standin::ParsedLine;

std::optional<std::string> Lookup(std::string_view name) {
  if (name == "windir" || name == "WINDIR") return std::string("C:\\Windows");
  if (name == "a") return std::string("%b%");
  if (name == "q") return std::string("\"");
  return std::nullopt;
}

const std::vector<std::string> kArguments = {"\"C:\\Users\\fuzz\\Open.bat\"", "one", "t\"wo"};

void CheckLine(std::string_view line) {
  const std::string expanded = standin::ExpandPercents(line, Lookup, kArguments);
  standin::EndsWithContinuation(expanded);
  const ParsedLine parsed = standin::ParseCommandLine(expanded);
  if (!parsed.refused.empty()) return;
  for (const standin::Redirection& redirection : parsed.redirections) {
    FUZZ_CHECK(!redirection.target.empty() || redirection.duplicate != 0,
               "a redirection names its file or handle", Shown(line));
  }
}

bool IsTrail(unsigned char byte) {
  return byte >= 0x40 && byte <= 0xFE && byte != 0x7F;
}

/// The names of `text`, one a line, made into GBK names.
std::vector<std::string> Names(std::string_view text) {
  std::vector<std::string> names(1);
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    std::string& name = names.back();
    if (byte == '\n') {
      names.emplace_back();
    } else if (byte >= 0x81 && byte <= 0xFE) {
      name += static_cast<char>(byte);
      const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      if (IsTrail(next)) {
        name += static_cast<char>(next);
        ++i;
      } else {
        name += static_cast<char>(0x40 + next % 0x3F);
      }
    } else if (byte == 0x80 || (byte >= 0x20 && byte < 0x7F && byte != '"')) {
      name += static_cast<char>(byte);
    }
  }
  return names;
}

std::string Describe(std::string_view line, const ParsedLine& parsed) {
  std::string detail = "line: " + Shown(line) + "\nwords:";
  for (const standin::Word& word : parsed.words) detail += " [" + Shown(word.text) + "]";
  detail += "\nredirections:";
  for (const standin::Redirection& r : parsed.redirections) {
    detail += " " + std::to_string(r.handle) + (r.append ? ">>" : ">") +
              (r.duplicate ? "&" + std::to_string(r.duplicate) : "[" + Shown(r.target) + "]");
  }
  if (!parsed.refused.empty()) detail += "\nrefused: " + parsed.refused;
  return detail;
}

/// What one command of a line the tool writes must read back as.
struct Command {
  std::vector<std::string> words;
  std::vector<standin::Redirection> redirections;
  /// Only the first words.size() words are the tool's operands; the rest of
  /// the line (a mark of its own) is not looked at.
  bool leading_words = false;
};

bool SameRedirection(const standin::Redirection& a, const standin::Redirection& b) {
  return a.handle == b.handle && a.append == b.append && a.target == b.target &&
         a.duplicate == b.duplicate;
}

/// `line` is a chain of exactly `commands`, joined by "&&", each command
/// parsing into its words and redirections.
void CheckReadBack(const std::string& line, const std::vector<Command>& commands) {
  const std::string expanded = standin::ExpandPercents(line, Lookup, kArguments);
  FUZZ_CHECK(!standin::EndsWithContinuation(expanded), "a line the tool writes is not continued",
             "line: " + Shown(line));
  const std::vector<standin::ChainPart> parts = standin::SplitChain(expanded);
  FUZZ_CHECK(parts.size() == commands.size(), "a line the tool writes holds its commands alone",
             "line: " + Shown(line) + "\n" + std::to_string(parts.size()) + " commands, not " +
                 std::to_string(commands.size()));
  for (size_t c = 0; c < commands.size(); ++c) {
    const Command& command = commands[c];
    const ParsedLine parsed = standin::ParseCommandLine(parts[c].text);
    bool same = parsed.refused.empty() &&
                parts[c].join == (c == 0 ? standin::Join::kFirst : standin::Join::kAnd) &&
                (command.leading_words ? parsed.words.size() >= command.words.size()
                                       : parsed.words.size() == command.words.size()) &&
                parsed.redirections.size() == command.redirections.size();
    for (size_t i = 0; same && i < command.words.size(); ++i) {
      same = parsed.words[i].text == command.words[i];
    }
    for (size_t i = 0; same && i < command.redirections.size(); ++i) {
      same = SameRedirection(parsed.redirections[i], command.redirections[i]);
    }
    FUZZ_CHECK(same, "every operand the tool writes is read back as the same operand",
               "command " + std::to_string(c) + " of " + Describe(line, parsed));
  }
}

standin::Redirection Into(int handle, bool append, std::string target) {
  standin::Redirection redirection;
  redirection.handle = handle;
  redirection.append = append;
  redirection.target = std::move(target);
  return redirection;
}

standin::Redirection ErrorsWithOutput() {
  standin::Redirection redirection;
  redirection.handle = 2;
  redirection.duplicate = 1;
  return redirection;
}

constexpr char kFonts[] = "%windir%\\fonts";
constexpr char kFontsExpanded[] = "C:\\Windows\\fonts";

/// The lines of every command that carries a name or a path, each read back.
void CheckOperands(std::string_view text) {
  const std::vector<std::string> names = Names(text);
  const std::string messages = work_files::kMessages;
  work_files::WorkNames work_names;
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::string& path = names[(i + 1) % names.size()];
    const std::string in_fonts = std::string(kFontsExpanded) + "\\" + name;
    const std::string work = work_names.Next();
    const std::string work_path = std::string(kFontsExpanded) + "\\" + work;
    for (const bool copy : {true, false}) {
      const std::vector<std::string> placement =
          PlacementLines(QuotedOperand(path), kFonts, name, work, copy);
      FUZZ_CHECK(placement.size() == 1, "a placement is one line", Shown(name));
      const std::string said = work_files::kChecks;
      std::vector<Command> commands = {
          {{"if", "not", "exist", work_path, copy ? "copy" : "move", path, work_path},
           {Into(1, false, "nul"), Into(2, true, said)}}};
      // A copy is made writable before it takes its name.
      if (copy) {
        commands.push_back(
            {{"attrib", "-r", work_path}, {Into(1, false, "nul"), Into(2, true, said)}});
      }
      commands.push_back({{"ren", work_path, name}, {Into(2, true, said)}});
      CheckReadBack(placement[0], commands);
    }
    CheckReadBack("del " + QuotedPath(kFonts, name) + " 2>>" + messages,
                  {{{"del", in_fonts}, {Into(2, true, messages)}}});

    const std::string key = kFontsKey;
    CheckReadBack(batch::RegisterLine(kFontsKey, name, path, work_files::kMessages),
                  {{{"reg", "add", key, "/v", name, "/t", "REG_SZ", "/d", path, "/f"},
                    {Into(1, false, "nul"), Into(2, true, messages)}}});
    CheckReadBack(batch::UnregisterLine(kFontsKey, name, work_files::kMessages),
                  {{{"reg", "delete", key, "/v", name, "/f"},
                    {Into(1, false, "nul"), Into(2, true, messages)}}});
    CheckReadBack(QueryLines(name).at(0),
                  {{{"reg", "query", key, "/v", name},
                    {Into(1, false, work_files::kRegistryAnswer), Into(2, false, "nul")}}});

    Checks checks(work_names);
    std::vector<std::string> lines;
    checks.Ask(kFonts, name, &lines);
    checks.AskPath(path, name, &lines);
    checks.AskExists(QuotedPath(kFonts, name), &lines);
    FUZZ_CHECK(lines.size() == 6, "a check is two lines", Shown(name));
    const std::string into = work_files::kChecks;
    CheckReadBack(lines[0], {{{"dir", in_fonts}, {Into(1, false, into), ErrorsWithOutput()}}});
    CheckReadBack(lines[2], {{{"dir", path}, {Into(1, true, into), ErrorsWithOutput()}}});
    CheckReadBack(lines[4], {{{"if", "exist", in_fonts}, {Into(1, true, into)}, true}});
    CheckReadBack(lines[5], {{{"if", "not", "exist", in_fonts}, {Into(1, true, into)}, true}});
  }
}

}  // namespace
}  // namespace glyphdesk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyphdesk::fuzz;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    CheckOperands(rest);
  } else {
    CheckLine(rest);
  }
  return 0;
}
