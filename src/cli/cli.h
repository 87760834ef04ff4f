// The tool run from the command line: one action on the fonts, without a
// screen, for scripts and for the engines that run a command on many
// machines.
#pragma once

namespace glyphdesk::cli {

/// Carries out the command the arguments give, writes a line per item (a
/// JSON object with --json) and returns the exit code (command_line.h).
int CommandLineMain(int argc, char** argv);

}  // namespace glyphdesk::cli
