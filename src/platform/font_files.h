// The system's font machinery: what its font library reads in a font file,
// and telling the running session that a font came or goes. DirectWrite and
// GDI on Windows, FreeType and fontconfig on POSIX.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/font_signature.h"

namespace glyphdesk::platform {

/// How a face draws its glyphs.
enum class FontOutlines {
  kTrueType,  // quadratic outlines ('glyf')
  kCff,       // PostScript outlines ('CFF ' or 'CFF2')
  kBitmap,    // a font resource of a Windows bitmap font file (.fon)
};

/// One face of a font file. Names are GBK bytes.
struct FontFace {
  /// The full name in English (US); when the face has none, its first full
  /// name in another language.
  std::string full_name;
  /// The full name in Simplified Chinese, "" when the face has none.
  std::string chinese_name;
  /// `full_name` is the face's name itself: every character of it has a GBK
  /// form (otherwise it holds "?" in their places).
  bool name_exact = true;
  FontOutlines outlines = FontOutlines::kTrueType;
};

/// What the font library makes of a file.
struct FontFileFacts {
  /// A file stands at the path (a folder does not count).
  bool found = false;
  /// A folder stands at the path.
  bool folder = false;
  /// The system can load the file as a font: its first bytes say it is one
  /// the system installs, and the library opens it. For an sfnt every face
  /// has a full name and every table a face needs is whole in the file; a
  /// bitmap font file has a face name for each of its font resources. When
  /// false, `faces` is empty.
  bool loadable = false;
  /// A collection (.ttc, .otc): `faces` holds all of its faces, in order.
  bool collection = false;
  std::vector<FontFace> faces;
  /// What the file's first bytes say it is (kUnknown when it is not found).
  FontFileKind kind = FontFileKind::kUnknown;
  /// For a bitmap font file: the description its resource module gives
  /// itself (see BitmapFontModule), "" when it has none.
  std::string description;
};

/// Puts the faces the resource module of a bitmap font file names, and its
/// description, into `facts`, the same on both sides. Code page 1252 and GBK
/// share only ASCII: a name is exact when it is ASCII.
void AddBitmapModuleFaces(const BitmapFontModule& module, FontFileFacts* facts);

/// How a path's percent signs are taken.
enum class PathVariables {
  kLiteral,   // every byte as it stands (a typed path, which a batch line
              // carries with its percent signs escaped)
  kExpanded,  // `%NAME%` is the variable, as the command interpreter expands
              // it (the fonts and backup folders)
};

/// `path` (GBK bytes) with its `%NAME%` variables expanded as the command
/// interpreter expands them; "" when a variable cannot be expanded exactly.
/// For a folder the program names with variables, before a literal file
/// name is put behind it.
std::string ExpandPathVariables(std::string_view path);

/// Reads the font file `path` (GBK bytes): a Windows path with or without a
/// drive, relative to the current directory or absolute. On POSIX the drive
/// rules of the stand-in interpreter hold (C: is the drive folder,
/// C:\Windows\Fonts may be GLYPHDESK_FONTS, Z: the host root) and a plain
/// POSIX path is taken as it is; names are matched without regard to ASCII
/// letter case. A file that is not there, cannot be read or is not a font
/// gives `loadable` false. Bitmap font files are read by the system's own
/// means (GDI on Windows, FreeType's Windows FNT driver on POSIX); their names
/// come from their resource module, the same on both sides.
FontFileFacts ReadFontFile(std::string_view path, PathVariables variables);

/// Readies what ReadFontFile needs before the first font is read: on POSIX
/// the FreeType library, loaded on first use otherwise. A screen that is
/// about to read fonts calls it when it opens, so that the user's key does
/// not wait for it. Windows has nothing to ready.
void PrepareFontReading();

/// Loads the font file `path` (the forms of ReadFontFile) into this session
/// (AddFontResourceW on Windows). False when the system refuses it. Nothing
/// and true on POSIX.
bool LoadFontIntoSession(std::string_view path, PathVariables variables);

/// Unloads the font file `path` from this session as often as it was loaded
/// (RemoveFontResourceW while the session's loads still hold the file), so
/// that a move of the file is not refused because of the session's hold.
/// Gives how many loads it took back (0 on POSIX).
int UnloadFontFromSession(std::string_view path, PathVariables variables);

/// Whether this program may change the system's fonts, asked before it
/// changes anything: it can add files to the fonts folder and set values of
/// the fonts key of the registry (on POSIX: the stand-in interpreter's fonts
/// folder and registry file).
enum class FontsAccess {
  kGranted,
  kFolderDenied,
  kKeyDenied,
};
FontsAccess SystemFontsAccess();
/// The same for the current user's own fonts: their folder (or, before the
/// first font, the nearest folder above it) and their key of HKCU.
FontsAccess UserFontsAccess();

/// Tells the system that its fonts changed, once at the end of an action
/// that added or removed any, after its last batch file. On Windows every
/// top-level window gets WM_FONTCHANGE, with a time limit per window, so that
/// a window that does not answer cannot hold the program. On POSIX, when the
/// fonts folder is one of the desktop's (GLYPHDESK_FONTS) and fc-cache is
/// installed, fontconfig's cache of the folder is brought up to date, with
/// `notice` (GBK) on the terminal in place of the screen meanwhile, since
/// that takes a moment; with no notice the screen stays as it was drawn, for
/// a caller whose screen says what it waits for. False when the broadcast
/// could not be sent or the refresh failed.
bool AnnounceFontChange(std::string_view notice);

/// Whether AnnounceFontChange brings a font cache up to date (POSIX, with
/// GLYPHDESK_FONTS and fc-cache as above), which takes a moment; false on
/// Windows, whose broadcast has no cache to wait for.
bool RefreshesFontCache();

}  // namespace glyphdesk::platform
