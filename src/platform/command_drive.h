// Whether the commands the program runs have a drive to work on.
#pragma once

#include <string>

namespace glyphdesk::platform {

/// Why the program's commands cannot be carried out here, one line of
/// English, or "" when they can. On POSIX: the folder that stands for drive
/// C: (GLYPHDESK_DRIVE_C, or the default below the home folder) cannot be
/// made or used, or the environment names none. On Windows the drive is the
/// system's own: always "".
std::string CommandDriveProblem();

}  // namespace glyphdesk::platform
