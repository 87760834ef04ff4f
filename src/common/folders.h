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
/// The key the system's fonts have their values under.
inline constexpr char kMachineFontsKey[] =
    "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

/// The current user's own fonts folder, which needs no administrator rights.
inline constexpr char kUserFontsFolder[] = "%LOCALAPPDATA%\\Microsoft\\Windows\\Fonts";
/// The key the user's fonts have their values under.
inline constexpr char kUserFontsKey[] =
    "HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
/// The folder in the backup folder that the user's deleted fonts are kept
/// in: the listing of the backup folder passes over folders, so the
/// machine's kept fonts stay where they always were.
inline constexpr char kUserBackupFolder[] =
    "%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\\User";

}  // namespace glyphdesk
