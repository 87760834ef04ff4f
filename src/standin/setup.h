// How the interpreter finds its drives, opener and registry in the host
// environment, and the folders a Windows session always has.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "standin/context.h"

namespace glyphdesk::standin {

struct HostSettings {
  /// Drive C's folder: GLYPHDESK_DRIVE_C, else $XDG_DATA_HOME/glyphdesk/drive_c,
  /// else ~/.local/share/glyphdesk/drive_c; "" when HOME is not set either.
  std::string drive_c;
  /// The folder that stands for C:\Windows\Fonts (GLYPHDESK_FONTS), or "".
  std::string fonts;
  /// GLYPHDESK_OPEN split at spaces when it is set (empty: open nothing).
  std::vector<std::string> opener;
  /// GLYPHDESK_OPEN is not set: the desktop's opener is looked for in PATH
  /// when a command first needs it.
  bool opener_from_path = false;
  /// The current directory.
  std::string cwd;
};

/// Reads the settings from the process environment.
HostSettings ReadHostSettings();

/// The program named `name` in the folders of PATH, or "".
std::string FindInPath(const std::string& name);

/// xdg-open or open from PATH, when there is one; empty otherwise.
std::vector<std::string> DesktopOpenerFromPath();

/// Makes the drive folders and the session's folders (%windir%\Fonts and
/// %USERPROFILE%) where they are missing, and sets up a context whose
/// current drive and directory are those of `settings.cwd`. Nothing, and
/// `*problem` says why (one line of English), when drive C's folder cannot be
/// made or used.
std::optional<Context> CreateContext(const HostSettings& settings, Environment environment,
                                     std::string* problem);

}  // namespace glyphdesk::standin
