// rem: a comment line.
#include "standin/commands.h"

namespace glyphdesk::standin {

namespace {

int RunRem(Context&, const Invocation&) {
  return 0;
}

}  // namespace

const Command kRemCommand = {"rem", nullptr, RunRem, true};

}  // namespace glyphdesk::standin
