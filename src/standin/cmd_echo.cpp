// echo: "echo off" and "echo on" switch the showing of commands; "echo" alone
// tells which is in force; otherwise the text is printed ("echo." an empty
// line).
#include "standin/commands.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

int RunEcho(Context& context, const Invocation& invocation) {
  if (invocation.joined != 0) {
    context.out->Line(std::string_view(invocation.rest).substr(1));
    return 0;
  }
  const std::string_view text = Trim(invocation.rest);
  if (text.empty()) {
    context.out->Line(messages::EchoState(context.echo));
  } else if (EqualIgnoringCase(text, "off")) {
    context.echo = false;
  } else if (EqualIgnoringCase(text, "on")) {
    context.echo = true;
  } else {
    context.out->Line(invocation.rest);
  }
  return 0;
}

}  // namespace

const Command kEchoCommand = {"echo", nullptr, RunEcho, true};

}  // namespace glyphdesk::standin
