// mode con: cols=.. lines=..: asks the terminal for that window size where it
// can, silently.
#include <cstdlib>

#include "standin/commands.h"
#include "standin/terminal_control.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

int RunMode(Context&, const Invocation& invocation) {
  const std::vector<Word> words = invocation.Operands();
  if (words.empty() ||
      !(EqualIgnoringCase(words[0].text, "con:") || EqualIgnoringCase(words[0].text, "con"))) {
    return 0;
  }
  int columns = 0, lines = 0;
  for (size_t i = 1; i < words.size(); ++i) {
    const std::string& word = words[i].text;
    if (StartsWithIgnoringCase(word, "cols=")) columns = std::atoi(word.c_str() + 5);
    if (StartsWithIgnoringCase(word, "lines=")) lines = std::atoi(word.c_str() + 6);
  }
  if (columns > 0 || lines > 0) ResizeTerminal(columns, lines);
  return 0;
}

}  // namespace

const Command kModeCommand = {"mode", nullptr, RunMode};

}  // namespace glyphdesk::standin
