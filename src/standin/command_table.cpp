#include "standin/commands.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

const Command* const kCommands[] = {
    &kAttribCommand, &kCdCommand,   &kChcpCommand,     &kCopyCommand,    &kDelCommand,
    &kDirCommand,    &kEchoCommand, &kExplorerCommand, &kMdCommand,      &kModeCommand,
    &kMoveCommand,   &kRdCommand,   &kRegCommand,      &kRegeditCommand, &kRemCommand,
    &kRenCommand,    &kSetCommand,  &kStartCommand,    &kTitleCommand,
};

}  // namespace

const Command* FindCommand(std::string_view name) {
  for (const Command* command : kCommands) {
    if (EqualIgnoringCase(name, command->name)) return command;
    if (command->alias && EqualIgnoringCase(name, command->alias)) return command;
  }
  return nullptr;
}

void ReportUnknownCommand(Context& context, std::string_view name) {
  context.err->Line(messages::UnknownCommand(name));
  context.err->Line(messages::UnknownCommandSecondLine());
}

std::vector<Word> Invocation::Operands() const {
  std::vector<Word> operands;
  for (const Word& word : words) {
    if (word.quoted || word.text.empty() || word.text[0] != '/') operands.push_back(word);
  }
  return operands;
}

std::vector<std::string> Invocation::Switches() const {
  std::vector<std::string> switches;
  for (const Word& word : words) {
    if (word.quoted || word.text.empty() || word.text[0] != '/') continue;
    // "/s/q" holds two switches.
    std::string one;
    for (size_t i = 1; i <= word.text.size(); ++i) {
      if (i == word.text.size() || word.text[i] == '/') {
        if (!one.empty()) switches.push_back(one);
        one.clear();
      } else {
        const char c = word.text[i];
        one += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
      }
    }
  }
  return switches;
}

bool Invocation::HasSwitch(std::string_view letter) const {
  for (const std::string& option : Switches()) {
    if (option == letter) return true;
  }
  return false;
}

void ReportResolveError(Context& context, const Resolved& resolved, bool is_file) {
  switch (resolved.error) {
    case Resolved::Error::kNone:
      context.err->Line(is_file ? messages::FileNotFound() : messages::PathNotFound());
      break;
    case Resolved::Error::kPathNotFound:
      context.err->Line(messages::PathNotFound());
      break;
    case Resolved::Error::kBadName:
      context.err->Line(messages::BadName());
      break;
    case Resolved::Error::kNoDrive:
      context.err->Line(messages::DriveNotFound());
      break;
    case Resolved::Error::kTooLong:
      context.err->Line(messages::NameTooLong());
      break;
  }
}

}  // namespace glyphdesk::standin
