// The folders of the program, as the command interpreter expands them.
#pragma once

namespace glyphdesk {

/// The per-user settings folder, holding the mode markers and the backup folder.
inline constexpr char kSettingsFolder[] = "%userprofile%\\Application Data\\Morvex\\GlyphDesk";
/// The backup folder deleted fonts are kept in.
inline constexpr char kBackupFolder[] =
    "%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts";
/// The fonts folder of the system.
inline constexpr char kFontsFolder[] = "%windir%\\fonts";

}  // namespace glyphdesk
