// What the run-time error stop needs of the system.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace glyphdesk::platform {

/// Writes bytes unchanged to the standard output handle.
void WriteStandardOutput(std::string_view bytes);

/// Return addresses of the calling procedures, innermost first, at most
/// `max_frames`, starting with the caller of the function that calls this.
std::vector<uintptr_t> CallerAddresses(int max_frames);

/// Notes the console as the program found it: on Windows its input and
/// output code pages and its title, which the command lines the program runs
/// change for the console it shares with its caller. From then on they are
/// put back when the program ends: normally, by Ctrl+C or Ctrl+Break, by
/// closing the window, by the run-time error stop or by a crash. Nothing on
/// POSIX, where the terminal device keeps its own.
void SaveConsole();

/// Puts the terminal back into the state the program found it in, so that
/// plain output can follow. Safe to call more than once.
void RestoreConsole();

/// Ends the process with `code`, after putting the terminal back as it was.
[[noreturn]] void ExitProcess(int code);

}  // namespace glyphdesk::platform
