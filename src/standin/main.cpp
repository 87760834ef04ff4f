// glyphdesk-cmd BATCHFILE [ARGUMENTS]: carries out a batch file the way the
// Windows command interpreter does, for the commands GlyphDesk writes.
#include "standin/entry.h"

int main(int argc, char** argv) {
  return glyphdesk::standin::InterpreterMain(argc, argv);
}
