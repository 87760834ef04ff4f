// The host folder that stands for drive C:, shared by the stand-in command
// interpreter, which makes it, and the tool, which checks it before its first
// command.
#pragma once

#include <string>

namespace glyphdesk::host {

/// Drive C's folder as the environment names it: GLYPHDESK_DRIVE_C, else
/// $XDG_DATA_HOME/glyphdesk/drive_c, else $HOME/.local/share/glyphdesk/drive_c.
/// "" when none of the three is set: without a home there is no default, so
/// that nothing is made below "/".
std::string DriveFolderFromEnvironment();

/// The message for an environment that names no drive folder.
std::string NoDriveFolderProblem();

/// Checks, without making anything, that `folder` is a folder that may be
/// read, written and entered, or that it can be made: its first existing
/// ancestor is a folder that may be written and entered. "" when so, else why
/// not (one line of English).
std::string CheckDriveFolder(const std::string& folder);

/// Makes `folder` with its parents where they are missing and checks that it
/// can be used; `*real` gets its absolute path without symbolic links. ""
/// when it can be used, else why not.
std::string PrepareDriveFolder(const std::string& folder, std::string* real);

}  // namespace glyphdesk::host
