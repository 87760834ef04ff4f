// set: "set PREFIX" lists every variable whose name starts with PREFIX as
// NAME=value lines, sorted; "set NAME=value" sets one, "set NAME=" removes it.
#include "standin/commands.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

int RunSet(Context& context, const Invocation& invocation) {
  std::string_view text = Trim(invocation.rest);
  // set "NAME=value": the quotes close the text; what follows them is dropped.
  if (!text.empty() && text[0] == '"') {
    const size_t close = text.rfind('"');
    text = close > 0 ? text.substr(1, close - 1) : text.substr(1);
  }
  const size_t equals = text.find('=');
  if (equals != std::string_view::npos && equals > 0) {
    context.environment.Set(text.substr(0, equals), text.substr(equals + 1));
    return 0;
  }
  if (equals == 0) {
    context.err->Line(messages::SyntaxError());
    return 1;
  }
  const auto matches = context.environment.WithPrefix(text);
  if (matches.empty()) {
    context.err->Line(messages::NotDefined(text));
    return 1;
  }
  for (const auto& [name, value] : matches) context.out->Line(name + "=" + value);
  return 0;
}

}  // namespace

const Command kSetCommand = {"set", nullptr, RunSet};

}  // namespace glyphdesk::standin
