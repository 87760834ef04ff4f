// What a file is by its first bytes, the same on both sides, before any font
// library is asked: a font library opens more than the system installs (a
// web font reads as an sfnt), so that what it accepts is a font only when
// its bytes say so too. And the names a Windows bitmap font file (.fon)
// gives itself in its resource module.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk::platform {

/// The kinds of font file told apart by their first bytes.
enum class FontFileKind {
  kUnknown,           // nothing this program knows
  kSfnt,              // a bare TrueType or OpenType font (0x00010000, 'true', 'OTTO')
  kCollection,        // a bare collection (.ttc, .otc): 'ttcf'
  kWindowsBitmap,     // a Windows font resource module (.fon): 'MZ'
  kWoff,              // 'wOFF'
  kWoff2,             // 'wOF2'
  kEmbeddedOpenType,  // EOT: the magic number 0x504C at byte 34
  kSvg,               // an XML text with an <svg> element
  kPcf,               // X11 Portable Compiled Format: "\1fcp"
  kBdf,               // X11 Bitmap Distribution Format: "STARTFONT"
  kType1,             // PostScript Type 1: outlines (.pfb, .pfa), metrics (.pfm, .afm)
};

/// How many first bytes KindOfFontBytes looks at, at most.
inline constexpr size_t kFontSignatureBytes = 4096;

/// The kind of a file that begins with `first` (its first bytes, up to
/// kFontSignatureBytes of them) and holds `file_size` bytes in all.
FontFileKind KindOfFontBytes(std::string_view first, uint64_t file_size);

/// Whether the system installs a file of the kind into its fonts folder.
inline bool SystemInstalls(FontFileKind kind) {
  return kind == FontFileKind::kSfnt || kind == FontFileKind::kCollection ||
         kind == FontFileKind::kWindowsBitmap;
}

/// What a Windows bitmap font file says of itself (its bytes as they stand,
/// code page 1252 or GBK as the maker wrote them).
struct BitmapFontModule {
  /// The module's description behind its "FONTRES aspect,x,y:" prefix,
  /// blanks around it taken off; "" when it has none.
  std::string description;
  /// The face name of each font resource, in the order of the module.
  std::vector<std::string> faces;
};

/// Reads the resource module of a .fon file whose bytes are `file`: a New
/// Executable with at least one font resource, each with a face name.
/// Nothing when it is not one.
std::optional<BitmapFontModule> ReadBitmapFontModule(std::string_view file);

/// Bitmap font files are small: a larger file is not read as one.
inline constexpr uint64_t kLargestBitmapFontFile = 16u << 20;

}  // namespace glyphdesk::platform
