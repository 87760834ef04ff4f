// chcp: the code page is always 936; asking for it or setting it to 936 says
// so, any other page is refused.
#include "standin/commands.h"
#include "standin/messages.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

int RunChcp(Context& context, const Invocation& invocation) {
  const std::string_view page = Trim(invocation.rest);
  if (page.empty() || page == "936") {
    context.out->Line(messages::ActiveCodePage());
  } else {
    context.err->Line(messages::InvalidCodePage());
    return 1;
  }
  return 0;
}

}  // namespace

const Command kChcpCommand = {"chcp", nullptr, RunChcp};

}  // namespace glyphdesk::standin
