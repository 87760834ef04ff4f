// title: sets the terminal's window title.
#include "host/gbk.h"
#include "standin/commands.h"
#include "standin/terminal_control.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

int RunTitle(Context&, const Invocation& invocation) {
  SetTerminalTitle(host::GbkToUtf8(Trim(invocation.rest)));
  return 0;
}

}  // namespace

const Command kTitleCommand = {"title", nullptr, RunTitle, true};

}  // namespace glyphdesk::standin
