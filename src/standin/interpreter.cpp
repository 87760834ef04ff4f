#include "standin/interpreter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <memory>

#include "standin/batch_parser.h"
#include "standin/commands.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

/// The files named by a line's redirections, open for the time of the
/// command.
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
  /// command runs. False, after the message, when one cannot be opened.
  bool Open(const std::vector<Redirection>& redirections) {
    Context& context = context_;
    Output& terminal = terminal_;
    for (const Redirection& redirection : redirections) {
      const Resolved target = context.drives.Resolve(redirection.target);
      if (target.error != Resolved::Error::kNone) {
        ReportResolveError(context, target, false);
        return false;
      }
      if (target.exists && target.is_folder) {
        terminal.Line(messages::AccessDenied());
        return false;
      }
      if (!target.exists && !target.creatable) {
        terminal.Line(messages::BadName());
        return false;
      }
      const int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (redirection.append ? O_APPEND : O_TRUNC);
      const int fd = open(target.host.c_str(), flags, 0666);
      if (fd < 0) {
        terminal.Line(messages::ForErrno(errno, false));
        return false;
      }
      fds_.push_back(fd);
      outputs_.push_back(std::make_unique<FileOutput>(fd));
      (redirection.handle == 2 ? context.err : context.out) = outputs_.back().get();
    }
    return true;
  }

 private:
  Context& context_;
  Output& terminal_;
  std::vector<int> fds_;
  std::vector<std::unique_ptr<FileOutput>> outputs_;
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

}  // namespace

void RunExpandedLine(Context& context, std::string_view line, Output& terminal) {
  bool quiet = false;
  while (!line.empty() && (line[0] == ' ' || line[0] == '\t' || line[0] == '@')) {
    quiet = quiet || line[0] == '@';
    line.remove_prefix(1);
  }
  if (line.empty() || line[0] == ':') return;  // an empty line, a label or a "::" comment
  if (context.echo && !quiet) {
    terminal.Line("");
    terminal.Line(context.drives.Cwd(context.drives.current()).Windows() + ">" + std::string(line));
  }

  context.out = &terminal;
  context.err = &terminal;
  // A remark is not parsed: whatever it holds, "&" and "|" included, is text.
  if (StartsWithIgnoringCase(line, "rem") &&
      (line.size() == 3 || line[3] == ' ' || line[3] == '\t')) {
    return;
  }
  const ParsedLine parsed = ParseCommandLine(line);
  if (parsed.refused == "\"") {
    terminal.Line(messages::SyntaxError());
    return;
  }
  if (!parsed.refused.empty()) {
    terminal.Line(messages::UnsupportedOperator(parsed.refused));
    return;
  }
  Redirections redirections(context, terminal);
  if (!redirections.Open(parsed.redirections)) return;
  if (parsed.words.empty()) return;

  const Word& first = parsed.words[0];
  if (!first.quoted && parsed.words.size() == 1 && first.text.size() == 2 && first.text[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(first.text[0]))) {
    const char drive = static_cast<char>(std::toupper(static_cast<unsigned char>(first.text[0])));
    if (context.drives.HasDrive(drive)) {
      context.drives.SetCurrent(drive);
    } else {
      context.err->Line(messages::DriveNotFound());
    }
    return;
  }

  Invocation invocation;
  invocation.name = first.text;
  invocation.words.assign(parsed.words.begin() + 1, parsed.words.end());
  invocation.rest = parsed.rest;
  const Command* command = first.quoted ? nullptr : FindCommand(first.text);
  if (!command && !first.quoted) {
    if (const size_t length = GluedNameLength(first.text)) {
      const std::string glued = first.text.substr(length);
      invocation.name = first.text.substr(0, length);
      invocation.joined = glued[0];
      invocation.words.insert(invocation.words.begin(), Word{glued, glued, false});
      invocation.rest = glued + (parsed.rest.empty() ? "" : " " + parsed.rest);
      command = FindCommand(invocation.name);
    }
  }
  if (!command) {
    ReportUnknownCommand(context, first.raw);
    return;
  }
  command->run(context, invocation);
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
  const VariableLookup lookup = [&context](std::string_view name) {
    return context.environment.Get(name);
  };
  for (size_t i = 0; i < lines.size(); ++i) {
    std::string text = ExpandPercents(lines[i], lookup, context.arguments);
    while (EndsWithContinuation(text)) {
      text.pop_back();
      if (i + 1 >= lines.size()) break;
      text += ExpandPercents(lines[++i], lookup, context.arguments);
    }
    RunExpandedLine(context, text, terminal);
  }
}

}  // namespace glyphdesk::standin
