// The rules by which a batch line becomes a command: percent expansion first,
// then quotes, carets, redirections and the split into words.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk::standin {

/// Looks a variable up by name; nullopt when it is not defined.
using VariableLookup = std::function<std::optional<std::string>(std::string_view)>;

/// Expands one batch line: "%%" gives "%", "%0" to "%9" the batch arguments
/// (empty when missing), "%*" the arguments 1 onward, "%NAME%" the variable
/// (empty when undefined); a "%" with no partner is dropped. The result is not
/// expanded again, so a value or a "%%" never opens a new variable.
std::string ExpandPercents(std::string_view line, const VariableLookup& lookup,
                           const std::vector<std::string>& arguments);

/// True when `expanded` ends in a caret outside double quotes: the line goes
/// on in the next one (the caret itself is removed by the caller). `*quoted`
/// tells whether the text before `expanded` left a double quote open, and
/// gets the state at its end, so that a line continued many times is read
/// once, piece by piece.
bool EndsWithContinuation(std::string_view expanded, bool* quoted);
bool EndsWithContinuation(std::string_view expanded);

/// How a command of a line is joined to the one before it.
enum class Join { kFirst, kAnd, kOr };  // the first, "&&", "||"

struct ChainPart {
  Join join = Join::kFirst;
  std::string_view text;
};

/// Cuts an expanded line at "&&" and "||" outside double quotes and not
/// escaped by "^". A single "&" or "|" stays in its part (and is refused
/// when that part is parsed).
std::vector<ChainPart> SplitChain(std::string_view expanded);

/// One word of a command line.
struct Word {
  std::string text;     // carets resolved, double quotes removed
  std::string raw;      // carets resolved, double quotes kept
  bool quoted = false;  // some part of it stood in double quotes
};

struct Redirection {
  int handle = 1;  // 1 standard output, 2 standard error
  bool append = false;
  std::string target;  // the file, quotes removed; empty for a handle
  int duplicate = 0;   // "2>&1": the handle whose place this one takes
};

struct ParsedLine {
  std::vector<Word> words;  // the command word first
  /// What follows the command word, carets resolved, quotes kept,
  /// redirections taken out, without the one separator after the word.
  std::string rest;
  std::vector<Redirection> redirections;
  /// Set when the line holds an operator the interpreter does not carry out
  /// ("&", "|", "<"), a redirection without a file, or a double quote that
  /// is never closed ("\"").
  std::string refused;
};

/// Splits an expanded line. Inside double quotes every byte is literal;
/// outside them "^" makes the next character literal, space and tab separate
/// words, and ">", ">>", "1>", "2>" redirect ("2>&1" and "1>&2" to the
/// other handle). Two-byte GBK characters are
/// never split.
ParsedLine ParseCommandLine(std::string_view expanded);

}  // namespace glyphdesk::standin
