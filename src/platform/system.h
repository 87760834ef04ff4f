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

/// Puts the terminal back into the state the program found it in, so that
/// plain output can follow. Safe to call more than once; nothing on Windows.
void RestoreConsole();

/// Ends the process with `code`, after putting the terminal back as it was.
[[noreturn]] void ExitProcess(int code);

}  // namespace glyphdesk::platform
