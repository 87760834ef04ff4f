#include "standin/interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <memory>

#include "host/host_path.h"
#include "standin/batch_parser.h"
#include "standin/commands.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

/// `target` names an entry of the current directory: no drive, no folder.
bool IsBareName(std::string_view target) {
  return !target.empty() && target != "." && target != ".." &&
         target.find_first_of("\\/:") == std::string_view::npos;
}

/// The files named by a line's redirections, open for the time of the
/// command (or kept for the batch: see KeptAppends).
class Redirections {
 public:
  Redirections(Context& context, Output& terminal) : context_(context), terminal_(terminal) {}
  ~Redirections() {
    context_.out = &terminal_;
    context_.err = &terminal_;
    outputs_.clear();  // their last bytes go out before the files close
    for (const int fd : fds_) close(fd);
  }
  Redirections(const Redirections&) = delete;
  Redirections& operator=(const Redirections&) = delete;

  /// Opens (creates or truncates, or appends to) every target before the
  /// command runs, in the order written, so that ">x 2>&1" sends both to x.
  /// False, after the message, when one cannot be opened for writing: the
  /// command must not run then.
  bool Open(const std::vector<Redirection>& redirections) {
    for (const Redirection& redirection : redirections) {
      Output** slot = redirection.handle == 2 ? &context_.err : &context_.out;
      if (redirection.duplicate != 0) {
        *slot = redirection.duplicate == 2 ? context_.err : context_.out;
        continue;
      }
      Output* opened = OpenTarget(redirection);
      if (!opened) return false;
      *slot = opened;
    }
    return true;
  }

 private:
  /// The output for one redirection's file, or nullptr after the message.
  Output* OpenTarget(const Redirection& redirection) {
    if (EqualIgnoringCase(redirection.target, "nul")) {
      outputs_.push_back(std::make_unique<DiscardedOutput>());
      return outputs_.back().get();
    }
    // A name in the current directory that an earlier line appended to is
    // still open while it holds the same file.
    const bool keepable = redirection.append && IsBareName(redirection.target);
    const std::string& folder = context_.drives.Cwd(context_.drives.current()).Host();
    if (keepable) {
      if (const int fd = context_.appends.Find(folder, redirection.target); fd >= 0) {
        outputs_.push_back(std::make_unique<FileOutput>(fd));
        return outputs_.back().get();
      }
    }
    const Resolved target = context_.drives.Resolve(redirection.target);
    if (target.error != Resolved::Error::kNone) {
      ReportResolveError(context_, target, false);
      return nullptr;
    }
    if (target.exists && target.is_folder) {
      terminal_.Line(messages::AccessDenied());
      return nullptr;
    }
    if (!target.exists && !target.creatable) {
      terminal_.Line(messages::BadName());
      return nullptr;
    }
    // A link in the file's place is not written through: it could lead
    // anywhere outside the drive.
    const int flags =
        O_WRONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | (redirection.append ? O_APPEND : O_TRUNC);
    if (!target.exists) host::NoteEntryChanging(target.host);
    const int fd = open(target.host.c_str(), flags, 0666);
    if (fd < 0) {
      terminal_.Line(errno == ELOOP ? messages::AccessDenied() : messages::ForErrno(errno, false));
      return nullptr;
    }
    if (!target.exists) host::NoteEntryAdded(target.host);
    // Kept only under the name as written, spelled as on disk: the lookup
    // of that name finds this very entry for as long as it is there.
    if (!keepable || target.leaf != target.written ||
        !context_.appends.Keep(folder, redirection.target, target.host, fd)) {
      fds_.push_back(fd);
    }
    outputs_.push_back(std::make_unique<FileOutput>(fd));
    return outputs_.back().get();
  }

  Context& context_;
  Output& terminal_;
  std::vector<int> fds_;
  std::vector<std::unique_ptr<Output>> outputs_;
};

/// A command word glued to its text ("cd..", "echo.", "dir/o:n"): the
/// length of the command's name in it, or 0.
size_t GluedNameLength(std::string_view word) {
  for (size_t i = 0; i < word.size(); i += CharLength(word, i)) {
    const char c = word[i];
    if (CharLength(word, i) == 1 && (c == '.' || c == '/' || c == '\\' || c == ':' || c == '(')) {
      return i > 0 && FindCommand(word.substr(0, i)) ? i : 0;
    }
  }
  return 0;
}

/// Leading blanks and "@" taken away; `*quiet` is set when there was an "@".
std::string_view WithoutLead(std::string_view line, bool* quiet) {
  while (!line.empty() && (line[0] == ' ' || line[0] == '\t' || line[0] == '@')) {
    *quiet = *quiet || line[0] == '@';
    line.remove_prefix(1);
  }
  return line;
}

/// `line` starts with the word `word` (any case) followed by a blank or its
/// end.
bool StartsWithWord(std::string_view line, std::string_view word) {
  return StartsWithIgnoringCase(line, word) &&
         (line.size() == word.size() || line[word.size()] == ' ' || line[word.size()] == '\t');
}

/// A line of a drive alone ("C:") makes that drive current.
bool IsDriveLine(const ParsedLine& parsed) {
  const Word& first = parsed.words[0];
  return !first.quoted && parsed.words.size() == 1 && first.text.size() == 2 &&
         first.text[1] == ':' && std::isalpha(static_cast<unsigned char>(first.text[0]));
}

int ChangeDrive(Context& context, char letter) {
  const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(letter)));
  if (!context.drives.HasDrive(drive)) {
    context.err->Line(messages::DriveNotFound());
    return 1;
  }
  context.drives.SetCurrent(drive);
  return 0;
}

/// The command a parsed line names, its words put into `*invocation`;
/// nullptr when there is none. A name glued to its text ("echo.", "cd..")
/// is taken apart.
const Command* FindInvocation(const ParsedLine& parsed, Invocation* invocation) {
  const Word& first = parsed.words[0];
  invocation->name = first.text;
  invocation->words.assign(parsed.words.begin() + 1, parsed.words.end());
  invocation->rest = parsed.rest;
  if (first.quoted) return nullptr;
  if (const Command* command = FindCommand(first.text)) return command;
  const size_t length = GluedNameLength(first.text);
  if (length == 0) return nullptr;
  const std::string glued = first.text.substr(length);
  invocation->name = first.text.substr(0, length);
  invocation->joined = glued[0];
  invocation->words.insert(invocation->words.begin(), Word{glued, glued, false});
  invocation->rest = glued + (parsed.rest.empty() ? "" : " " + parsed.rest);
  return FindCommand(invocation->name);
}

/// Sets %errorlevel% from a command's status, unless the command leaves it
/// alone on success. Gives the status back.
int Finish(Context& context, int status, bool keeps_errorlevel) {
  if (status != 0 || !keeps_errorlevel) context.errorlevel = status;
  return status;
}

/// The status cmd gives a command that is not found.
constexpr int kUnknownCommandStatus = 9009;

/// Runs one command of a line, with its redirections, and gives its status.
int RunSimpleCommand(Context& context, std::string_view text, Output& terminal) {
  context.out = &terminal;
  context.err = &terminal;
  const ParsedLine parsed = ParseCommandLine(text);
  if (!parsed.refused.empty()) {
    terminal.Line(parsed.refused == "\"" ? messages::SyntaxError()
                                         : messages::UnsupportedOperator(parsed.refused));
    return Finish(context, 1, false);
  }
  Redirections redirections(context, terminal);
  if (!redirections.Open(parsed.redirections)) return Finish(context, 1, false);
  if (parsed.words.empty()) return Finish(context, 0, true);
  if (IsDriveLine(parsed))
    return Finish(context, ChangeDrive(context, parsed.words[0].text[0]), false);
  Invocation invocation;
  const Command* command = FindInvocation(parsed, &invocation);
  if (!command) {
    ReportUnknownCommand(context, parsed.words[0].raw);
    return Finish(context, kUnknownCommandStatus, false);
  }
  return Finish(context, command->run(context, invocation), command->keeps_errorlevel);
}

int RunCommandText(Context& context, std::string_view text, Output& terminal);

/// The next word of an "if" line: a quoted path (quotes taken away) or the
/// text up to a blank; `*text` goes on after it.
std::string NextIfWord(std::string_view* text) {
  std::string_view rest = Trim(*text);
  std::string word;
  size_t i = 0;
  bool quoted = false;
  while (i < rest.size() && (quoted || (rest[i] != ' ' && rest[i] != '\t'))) {
    const size_t length = CharLength(rest, i);
    if (length == 1 && rest[i] == '"') {
      quoted = !quoted;
    } else {
      word.append(rest.substr(i, length));
    }
    i += length;
  }
  *text = rest.substr(i);
  return word;
}

/// "if [not] exist PATH COMMAND": the command (with all that follows it on
/// the line) runs when the path is there, or is not. "PATH\" asks for a
/// folder. The line's other forms of "if" are not known here.
int RunIf(Context& context, std::string_view text, Output& terminal) {
  std::string word = NextIfWord(&text);
  const bool negated = EqualIgnoringCase(word, "not");
  if (negated) word = NextIfWord(&text);
  const std::string path = NextIfWord(&text);
  if (!EqualIgnoringCase(word, "exist") || path.empty() || Trim(text).empty()) {
    terminal.Line(messages::SyntaxError());
    return Finish(context, 1, false);
  }
  const Resolved target = context.drives.Resolve(path);
  const bool exists = target.error == Resolved::Error::kNone && target.exists &&
                      (target.is_folder || !EndsWithSeparator(path));
  if (exists == negated) return 0;
  return RunCommandText(context, Trim(text), terminal);
}

/// Runs a line's commands joined by "&&" and "||": one after "&&" runs only
/// when the command before succeeded, one after "||" only when it failed.
/// An "if" takes the rest of the line as its command.
int RunCommandText(Context& context, std::string_view text, Output& terminal) {
  int status = 0;
  bool first = true;
  for (const ChainPart& part : SplitChain(text)) {
    const bool runs = first || (part.join == Join::kAnd ? status == 0 : status != 0);
    first = false;
    bool quiet = false;
    const std::string_view command = WithoutLead(part.text, &quiet);
    if (StartsWithWord(command, "if")) {
      if (!runs) return status;
      const size_t from = static_cast<size_t>(command.data() - text.data()) + 2;
      return RunIf(context, text.substr(from), terminal);
    }
    if (runs) status = RunSimpleCommand(context, command, terminal);
  }
  return status;
}

}  // namespace

void RunExpandedLine(Context& context, std::string_view line, Output& terminal) {
  bool quiet = false;
  line = WithoutLead(line, &quiet);
  if (line.empty() || line[0] == ':') return;  // an empty line, a label or a "::" comment
  if (context.echo && !quiet) {
    terminal.Line("");
    terminal.Line(context.drives.Cwd(context.drives.current()).Windows() + ">" + std::string(line));
  }
  context.out = &terminal;
  context.err = &terminal;
  // A remark is not parsed: whatever it holds, "&" and "|" included, is text.
  if (StartsWithWord(line, "rem")) return;
  RunCommandText(context, line, terminal);
  context.out = &terminal;
  context.err = &terminal;
}

void RunBatch(Context& context, std::string_view bytes, Output& terminal) {
  std::vector<std::string_view> lines;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string_view::npos) end = bytes.size();
    std::string_view line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back(line);
    start = end + 1;
  }
  const VariableLookup lookup = [&context](std::string_view name) -> std::optional<std::string> {
    if (auto value = context.environment.Get(name)) return value;
    // Defined by nobody, %errorlevel% is the last command's status.
    if (EqualIgnoringCase(name, "errorlevel")) return std::to_string(context.errorlevel);
    return std::nullopt;
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string text = ExpandPercents(lines[i], lookup, context.arguments);
    // Only each new piece is read for its last caret: a line continued a
    // thousand times is read once.
    bool quoted = false;
    std::string_view piece = text;
    while (EndsWithContinuation(piece, &quoted)) {
      text.pop_back();
      if (i + 1 >= lines.size()) break;
      const size_t joined = text.size();
      text += ExpandPercents(lines[++i], lookup, context.arguments);
      piece = std::string_view(text).substr(joined);
    }
    RunExpandedLine(context, text, terminal);
  }
}

}  // namespace glyphdesk::standin
