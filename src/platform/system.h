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

/// Whether the run has administrator rights over the system's fonts. On
/// Windows: the process token is a member of the Administrators group with
/// the group enabled (elevated, where the account is an administrator's),
/// and the fonts folder and the HKLM fonts key can be opened for changes.
/// On POSIX: the interpreter's fonts folder (C:\Windows\Fonts) can be
/// written, as an administrator finds it.
bool HasAdministratorRights();

/// Whether the system installs fonts for one user alone, without
/// administrator rights: Windows 10 version 1809 (build 17763) and later.
/// Always on POSIX, where the interpreter keeps the user's fonts folder.
bool SupportsUserFonts();

/// For the test programs alone, which run under Wine, where every process
/// has every right: from the call on, HasAdministratorRights() says no.
/// No setting, variable or argument of the tool's program reaches it.
void CountAsWithoutAdministratorRights();

}  // namespace glyphdesk::platform
