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

#include "fuzz_check.h"
#include "operations/add_screen.h"
#include "services/command_runner.h"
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
    FUZZ_CHECK(!redirection.target.empty(), "a redirection names its file", Shown(line));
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
    detail +=
        " " + std::to_string(r.handle) + (r.append ? ">>" : ">") + "[" + Shown(r.target) + "]";
  }
  if (!parsed.refused.empty()) detail += "\nrefused: " + parsed.refused;
  return detail;
}

/// `line` parses into exactly `words`, its redirections `redirections`.
void CheckReadBack(const std::string& line, const std::vector<std::string>& words,
                   const std::vector<standin::Redirection>& redirections) {
  const std::string expanded = standin::ExpandPercents(line, Lookup, kArguments);
  const ParsedLine parsed = standin::ParseCommandLine(expanded);
  FUZZ_CHECK(!standin::EndsWithContinuation(expanded), "a line the tool writes is not continued",
             Describe(line, parsed));
  bool same = parsed.refused.empty() && parsed.words.size() == words.size() &&
              parsed.redirections.size() == redirections.size();
  for (size_t i = 0; same && i < words.size(); ++i) same = parsed.words[i].text == words[i];
  for (size_t i = 0; same && i < redirections.size(); ++i) {
    same = parsed.redirections[i].handle == redirections[i].handle &&
           parsed.redirections[i].append == redirections[i].append &&
           parsed.redirections[i].target == redirections[i].target;
  }
  FUZZ_CHECK(same, "every operand the tool writes is read back as the same operand",
             Describe(line, parsed));
}

void CheckOperands(std::string_view text) {
  const std::vector<std::string> names = Names(text);
  for (size_t i = 0; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::string& other = names[(i + 1) % names.size()];
    CheckReadBack(CopyCommand(name), {"copy", name, "C:\\Windows\\fonts"}, {{2, false, "Tmp.Txt"}});
    CheckReadBack("del \"%windir%\\fonts\\" + LiteralBatchText(name) + "\"",
                  {"del", "C:\\Windows\\fonts\\" + name}, {});
    CheckReadBack("dir " + QuotedOperand(name) + " >tmp.txt", {"dir", name},
                  {{1, false, "tmp.txt"}});
    CheckReadBack(
        "ren " + QuotedOperand("C:\\Windows\\Fonts\\" + name) + " " + QuotedOperand(other),
        {"ren", "C:\\Windows\\Fonts\\" + name, other}, {});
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
