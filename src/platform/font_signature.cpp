#include "platform/font_signature.h"

#include "platform/font_files.h"

namespace glyphdesk::platform {

namespace {

bool StartsWith(std::string_view text, std::string_view start) {
  return text.substr(0, start.size()) == start;
}

/// Little-endian numbers at `at` of `bytes`; nothing past the end.
std::optional<uint32_t> Le16(std::string_view bytes, uint64_t at) {
  if (at + 2 > bytes.size()) return std::nullopt;
  const auto b = [&](uint64_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
  return b(at) | b(at + 1) << 8;
}
std::optional<uint32_t> Le32(std::string_view bytes, uint64_t at) {
  const std::optional<uint32_t> low = Le16(bytes, at);
  const std::optional<uint32_t> high = Le16(bytes, at + 2);
  if (!low || !high) return std::nullopt;
  return *low | *high << 16;
}

/// `count` bytes at `at`, fewer at the end, none past it.
std::string_view BytesAt(std::string_view bytes, uint64_t at, uint64_t count) {
  return at > bytes.size() ? std::string_view() : bytes.substr(at, count);
}

std::string_view Trimmed(std::string_view text) {
  const size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

/// An XML text (after a byte order mark and blanks) whose first element is
/// <svg>, or which holds one within its first bytes.
bool IsSvgText(std::string_view first) {
  if (StartsWith(first, "\xEF\xBB\xBF")) first.remove_prefix(3);
  const size_t start = first.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos || first[start] != '<') return false;
  return first.find("<svg") != std::string_view::npos;
}

/// A Type 1 metrics file: version 1.0 and its own size in its first bytes,
/// then the copyright notice.
bool IsPrinterFontMetrics(std::string_view first, uint64_t file_size) {
  if (!StartsWith(first, std::string_view("\x00\x01", 2))) return false;
  const std::optional<uint32_t> size = Le32(first, 2);
  return size && *size == file_size;
}

constexpr uint32_t kFontResourceType = 0x8008;  // RT_FONT with its high bit
// Where a font resource (.fnt) keeps the offset of its face name.
constexpr uint64_t kFaceOffsetAt = 105;

/// The NUL-ended text at `at` of `bytes`; nothing when it does not end.
std::optional<std::string> TextAt(std::string_view bytes, uint64_t at) {
  if (at >= bytes.size()) return std::nullopt;
  const size_t end = bytes.find('\0', at);
  if (end == std::string_view::npos) return std::nullopt;
  return std::string(bytes.substr(at, end - at));
}

}  // namespace

FontFileKind KindOfFontBytes(std::string_view first, uint64_t file_size) {
  first = first.substr(0, kFontSignatureBytes);
  const std::string_view tag = first.substr(0, 4);
  if (tag == std::string_view("\x00\x01\x00\x00", 4) || tag == "true" || tag == "OTTO") {
    return FontFileKind::kSfnt;
  }
  if (tag == "ttcf") return FontFileKind::kCollection;
  if (tag == "wOFF") return FontFileKind::kWoff;
  if (tag == "wOF2") return FontFileKind::kWoff2;
  if (tag ==
      "\x01"
      "fcp")
    return FontFileKind::kPcf;
  if (StartsWith(first, "STARTFONT")) return FontFileKind::kBdf;
  if (StartsWith(first, "MZ")) return FontFileKind::kWindowsBitmap;
  // .pfb segments start with 0x80 and their type; .pfa is the bare text;
  // metrics come as .pfm, or as the text of an .afm.
  if (StartsWith(first, "\x80\x01") || StartsWith(first, "%!PS-AdobeFont") ||
      StartsWith(first, "%!FontType1") || StartsWith(first, "StartFontMetrics") ||
      IsPrinterFontMetrics(first, file_size)) {
    return FontFileKind::kType1;
  }
  // The magic number stands at byte 34, behind the sizes, the version
  // (1.0, 2.1 or 2.2) and the flags.
  const std::optional<uint32_t> version = Le32(first, 8);
  if (BytesAt(first, 34, 2) == "LP" && version &&
      (*version == 0x00010000 || *version == 0x00020001 || *version == 0x00020002)) {
    return FontFileKind::kEmbeddedOpenType;
  }
  if (IsSvgText(first)) return FontFileKind::kSvg;
  return FontFileKind::kUnknown;
}

std::optional<BitmapFontModule> ReadBitmapFontModule(std::string_view file) {
  if (!StartsWith(file, "MZ")) return std::nullopt;
  const std::optional<uint32_t> header = Le32(file, 0x3C);
  if (!header || BytesAt(file, *header, 2) != "NE") return std::nullopt;
  const std::optional<uint32_t> resources = Le16(file, *header + 0x24);
  const std::optional<uint32_t> names_size = Le16(file, *header + 0x20);
  const std::optional<uint32_t> names = Le32(file, *header + 0x2C);
  if (!resources || !names_size || !names) return std::nullopt;
  BitmapFontModule module;
  // The first name of the table of names not kept in memory is the
  // module's description.
  if (*names_size > 0 && *names < file.size()) {
    const auto length = static_cast<uint8_t>(file[*names]);
    std::string_view description = Trimmed(BytesAt(file, *names + 1, length));
    // "FONTRES aspect,x,y :" stands before the name; a module's text whose
    // name would start so again loses that prefix too, so that no prefix
    // is ever taken for the name.
    while (StartsWith(description, "FONTRES")) {
      const size_t colon = description.find(':');
      description = colon == std::string_view::npos ? "" : Trimmed(description.substr(colon + 1));
    }
    module.description = description;
  }
  // The resource table: the alignment shift, then groups of one type each.
  uint64_t at = *header + *resources;
  const std::optional<uint32_t> shift = Le16(file, at);
  if (!shift || *shift > 16) return std::nullopt;
  at += 2;
  for (;;) {
    const std::optional<uint32_t> type = Le16(file, at);
    if (!type) return std::nullopt;
    if (*type == 0) break;
    const std::optional<uint32_t> count = Le16(file, at + 2);
    if (!count) return std::nullopt;
    at += 8;
    for (uint32_t i = 0; i < *count; ++i, at += 12) {
      const std::optional<uint32_t> offset = Le16(file, at);
      if (!offset) return std::nullopt;
      if (*type != kFontResourceType) continue;
      const uint64_t font = static_cast<uint64_t>(*offset) << *shift;
      const std::optional<uint32_t> face_at = Le32(file, font + kFaceOffsetAt);
      if (!face_at) return std::nullopt;
      std::optional<std::string> face = TextAt(file, font + *face_at);
      if (!face || face->empty()) return std::nullopt;
      module.faces.push_back(std::move(*face));
    }
  }
  if (module.faces.empty()) return std::nullopt;
  return module;
}

void AddBitmapModuleFaces(const BitmapFontModule& module, FontFileFacts* facts) {
  for (const std::string& name : module.faces) {
    FontFace face;
    face.full_name = name;
    for (const char byte : name) {
      face.name_exact = face.name_exact && static_cast<unsigned char>(byte) < 0x80;
    }
    face.outlines = FontOutlines::kBitmap;
    facts->faces.push_back(std::move(face));
  }
  facts->description = module.description;
}

}  // namespace glyphdesk::platform
