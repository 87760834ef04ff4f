// title: sets the terminal's window title.
#include "platform/encoding.h"
#include "platform/standin/commands.h"
#include "platform/standin/terminal_control.h"
#include "platform/standin/text.h"

namespace glyphdesk::standin {

namespace {

void RunTitle(Context&, const Invocation& invocation) {
  SetTerminalTitle(platform::GbkToUtf8(Trim(invocation.rest)));
}

}  // namespace

const Command kTitleCommand = {"title", nullptr, RunTitle};

}  // namespace glyphdesk::standin
