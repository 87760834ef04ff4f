// rem: a comment line.
#include "standin/commands.h"

namespace glyphdesk::standin {

namespace {

void RunRem(Context&, const Invocation&) {}

}  // namespace

const Command kRemCommand = {"rem", nullptr, RunRem};

}  // namespace glyphdesk::standin
