// The whole interpreter program, for its own main and for a program that
// carries the interpreter's code and runs it in a forked child of its own.
#pragma once

namespace glyphdesk::standin {

/// Carries out the batch file argv[1] with the arguments after it, as
/// `glyphdesk-cmd BATCHFILE [ARGUMENTS]` does, on the process's standard
/// handles, current directory and environment. Returns the exit code.
int InterpreterMain(int argc, const char* const* argv);

}  // namespace glyphdesk::standin
