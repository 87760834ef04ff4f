// Font files read with FreeType, at Windows paths mapped onto the host as the
// stand-in interpreter maps them (windows_paths.h). FreeType is loaded on
// the first font read, or when a screen that reads fonts opens: a run that
// only lists fonts never maps it, nor the libraries it pulls in.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <dlfcn.h>
#include <sys/stat.h>

#include <cstdio>
#include <optional>

#include "host/gbk.h"
#include "platform/font_files.h"
#include "platform/posix/windows_paths.h"

namespace glyphdesk::platform {

namespace {

/// The FreeType calls the program makes.
struct FreeTypeCalls {
  decltype(&FT_Init_FreeType) init_freetype;
  decltype(&FT_Done_FreeType) done_freetype;
  decltype(&FT_New_Face) new_face;
  decltype(&FT_Done_Face) done_face;
  decltype(&FT_Get_Sfnt_Name_Count) get_sfnt_name_count;
  decltype(&FT_Get_Sfnt_Name) get_sfnt_name;
  decltype(&FT_Load_Sfnt_Table) load_sfnt_table;
};

FreeTypeCalls g_freetype;

/// The calls of the FreeType that LoadFreeType found.
const FreeTypeCalls& Ft() {
  return g_freetype;
}

template <typename Function>
bool FindCall(void* library, const char* name, Function* function) {
  *function = reinterpret_cast<Function>(dlsym(library, name));
  return *function != nullptr;
}

/// Loads the shared FreeType library once; false when it is not there.
bool LoadFreeType() {
  static const bool loaded = [] {
    void* library = nullptr;
    for (const char* name : {"libfreetype.so.6", "libfreetype.so"}) {
      if ((library = dlopen(name, RTLD_NOW | RTLD_LOCAL)) != nullptr) break;
    }
    FreeTypeCalls& ft = g_freetype;
    return library && FindCall(library, "FT_Init_FreeType", &ft.init_freetype) &&
           FindCall(library, "FT_Done_FreeType", &ft.done_freetype) &&
           FindCall(library, "FT_New_Face", &ft.new_face) &&
           FindCall(library, "FT_Done_Face", &ft.done_face) &&
           FindCall(library, "FT_Get_Sfnt_Name_Count", &ft.get_sfnt_name_count) &&
           FindCall(library, "FT_Get_Sfnt_Name", &ft.get_sfnt_name) &&
           FindCall(library, "FT_Load_Sfnt_Table", &ft.load_sfnt_table);
  }();
  return loaded;
}

std::string Utf16BeToUtf8(const FT_Byte* bytes, FT_UInt length) {
  std::string out;
  for (FT_UInt i = 0; i + 1 < length; i += 2) {
    char32_t c = static_cast<char32_t>(bytes[i] << 8 | bytes[i + 1]);
    if (c >= 0xD800 && c < 0xDC00 && i + 3 < length) {
      const char32_t low = static_cast<char32_t>(bytes[i + 2] << 8 | bytes[i + 3]);
      if (low >= 0xDC00 && low < 0xE000) {
        c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
        i += 2;
      }
    }
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | c >> 6);
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | c >> 12);
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | c >> 18);
      out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

struct Name {
  std::string utf8;
  bool found = false;
};

bool IsChinese(FT_UShort language) {
  return language == TT_MS_LANGID_CHINESE_PRC || language == TT_MS_LANGID_CHINESE_SINGAPORE ||
         language == TT_MS_LANGID_CHINESE_TAIWAN || language == TT_MS_LANGID_CHINESE_HONG_KONG ||
         language == TT_MS_LANGID_CHINESE_MACAO;
}

// The full names of a face: English (US) first, else the first of the
// Windows names, else the Macintosh English one; Chinese (PRC) first, else
// another Chinese one.
void ReadNames(FT_Face face, FontFace* out) {
  Name english, first_windows, mac, prc, other_chinese;
  const FT_UInt count = Ft().get_sfnt_name_count(face);
  for (FT_UInt i = 0; i < count; ++i) {
    FT_SfntName name;
    if (Ft().get_sfnt_name(face, i, &name) != 0 || name.name_id != TT_NAME_ID_FULL_NAME) continue;
    if (name.platform_id == TT_PLATFORM_MICROSOFT &&
        (name.encoding_id == TT_MS_ID_UNICODE_CS || name.encoding_id == TT_MS_ID_UCS_4)) {
      const std::string text = Utf16BeToUtf8(name.string, name.string_len);
      if (text.empty()) continue;
      Name* slot = name.language_id == TT_MS_LANGID_ENGLISH_UNITED_STATES ? &english
                   : name.language_id == TT_MS_LANGID_CHINESE_PRC         ? &prc
                   : IsChinese(name.language_id)                          ? &other_chinese
                                                                          : nullptr;
      if (slot && !slot->found) *slot = {text, true};
      if (!first_windows.found) first_windows = {text, true};
    } else if (name.platform_id == TT_PLATFORM_MACINTOSH && name.encoding_id == TT_MAC_ID_ROMAN &&
               name.language_id == TT_MAC_LANGID_ENGLISH && !mac.found) {
      std::string text;
      // Mac Roman: its ASCII half is ASCII; the rest has no place in a name
      // that has to be written exactly.
      for (FT_UInt j = 0; j < name.string_len; ++j) {
        text += name.string[j] < 0x80 ? static_cast<char>(name.string[j]) : '?';
      }
      if (!text.empty()) mac = {text, true};
    }
  }
  const Name& full = english.found ? english : first_windows.found ? first_windows : mac;
  const Name& chinese = prc.found ? prc : other_chinese;
  out->full_name = host::Utf8ToGbk(full.utf8);
  out->name_exact = full.found && host::GbkToUtf8(out->full_name) == full.utf8 &&
                    full.utf8.find('?') == std::string::npos;
  out->chinese_name = chinese.found ? host::Utf8ToGbk(chinese.utf8) : "";
}

// The table is listed and its last byte lies in the file.
bool TableIsWhole(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  if (Ft().load_sfnt_table(face, tag, 0, nullptr, &length) != 0 || length == 0) return false;
  FT_Byte last = 0;
  FT_ULong one = 1;
  return Ft().load_sfnt_table(face, tag, static_cast<FT_Long>(length - 1), &last, &one) == 0;
}

bool HasTable(FT_Face face, FT_ULong tag) {
  FT_ULong length = 0;
  return Ft().load_sfnt_table(face, tag, 0, nullptr, &length) == 0;
}

// A face Windows can load: an sfnt whose every table it needs is whole.
std::optional<FontFace> ReadFace(FT_Face face) {
  if (!FT_IS_SFNT(face)) return std::nullopt;
  for (FT_ULong tag : {TTAG_cmap, TTAG_head, TTAG_hhea, TTAG_hmtx, TTAG_maxp, TTAG_name}) {
    if (!TableIsWhole(face, tag)) return std::nullopt;
  }
  FontFace out;
  if (HasTable(face, TTAG_CFF) || HasTable(face, TTAG_CFF2)) {
    out.outlines = FontOutlines::kCff;
    if (!TableIsWhole(face, HasTable(face, TTAG_CFF) ? TTAG_CFF : TTAG_CFF2)) return std::nullopt;
  } else if (!TableIsWhole(face, TTAG_glyf) || !TableIsWhole(face, TTAG_loca)) {
    return std::nullopt;
  }
  ReadNames(face, &out);
  if (out.full_name.empty()) return std::nullopt;
  return out;
}

/// The bytes of the file at `host_path`, `limit` of them at most; nothing
/// when it cannot be read.
std::optional<std::string> FileBytes(const std::string& host_path, uint64_t limit) {
  FILE* file = std::fopen(host_path.c_str(), "rb");
  if (!file) return std::nullopt;
  std::string bytes;
  char buffer[65536];
  size_t got = 0;
  while (bytes.size() < limit && (got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
    bytes.append(buffer, got);
  }
  const bool failed = std::ferror(file) != 0;
  std::fclose(file);
  if (failed) return std::nullopt;
  if (bytes.size() > limit) bytes.resize(limit);
  return bytes;
}

/// The program's one FreeType library, made on first use (nullptr when
/// FreeType is not there): starting one loads every FreeType module, which
/// costs more than reading a small font. The program reads fonts from one
/// thread only.
FT_Library SharedLibrary() {
  if (!LoadFreeType()) return nullptr;
  static const struct Library {
    Library() {
      if (Ft().init_freetype(&library) != 0) library = nullptr;
    }
    ~Library() {
      if (library) Ft().done_freetype(library);
    }
    FT_Library library = nullptr;
  } shared;
  return shared.library;
}

/// The faces of an open font file, the first of them open as `first`; false
/// when one cannot be loaded.
bool ReadFaces(FT_Library library, const std::string& host_path, FT_Face first,
               std::vector<FontFace>* faces) {
  const FT_Long count = first->num_faces;
  for (FT_Long index = 0; index < count; ++index) {
    FT_Face face = first;
    if (index > 0 && Ft().new_face(library, host_path.c_str(), index, &face) != 0) return false;
    std::optional<FontFace> read = ReadFace(face);
    if (index > 0) Ft().done_face(face);
    if (!read) return false;
    faces->push_back(std::move(*read));
  }
  return count > 0;
}

/// The faces of a Windows bitmap font file as FreeType's FNT driver reads
/// them, named as its resource module names them; false when the driver
/// does not open each of its fonts.
bool ReadBitmapFaces(FT_Library library, const std::string& host_path, uint64_t size,
                     FontFileFacts* facts) {
  if (size > kLargestBitmapFontFile) return false;
  const std::optional<std::string> bytes = FileBytes(host_path, size);
  if (!bytes) return false;
  const std::optional<BitmapFontModule> module = ReadBitmapFontModule(*bytes);
  if (!module) return false;
  FT_Face first = nullptr;
  if (Ft().new_face(library, host_path.c_str(), 0, &first) != 0) return false;
  const FT_Long count = first->num_faces;
  bool opened = count > 0 && !FT_IS_SFNT(first);
  Ft().done_face(first);
  for (FT_Long index = 1; opened && index < count; ++index) {
    FT_Face face = nullptr;
    opened = Ft().new_face(library, host_path.c_str(), index, &face) == 0;
    if (opened) Ft().done_face(face);
  }
  if (!opened) return false;
  AddBitmapModuleFaces(*module, facts);
  return true;
}

}  // namespace

void PrepareFontReading() {
  SharedLibrary();
}

FontFileFacts ReadFontFile(std::string_view path, PathVariables variables) {
  FontFileFacts facts;
  const std::string host_path = HostPath(path, variables);
  if (host_path.empty()) return facts;
  struct stat status;
  const bool there = stat(host_path.c_str(), &status) == 0;
  facts.folder = there && S_ISDIR(status.st_mode);
  facts.found = there && !facts.folder;
  if (!facts.found) return facts;
  // FreeType opens web fonts and X11 fonts as well: only what the first
  // bytes say the system installs is asked of it.
  const std::optional<std::string> first = FileBytes(host_path, kFontSignatureBytes);
  if (!first) return facts;
  const auto size = static_cast<uint64_t>(status.st_size);
  facts.kind = KindOfFontBytes(*first, size);
  if (!SystemInstalls(facts.kind)) return facts;
  // Without FreeType no file can be read as a font: none is loadable.
  const FT_Library library = SharedLibrary();
  if (!library) return facts;
  if (facts.kind == FontFileKind::kWindowsBitmap) {
    facts.loadable = ReadBitmapFaces(library, host_path, size, &facts);
    if (!facts.loadable) facts.faces.clear();
    return facts;
  }
  FT_Face face = nullptr;
  if (Ft().new_face(library, host_path.c_str(), 0, &face) != 0) return facts;
  std::vector<FontFace> faces;
  const bool read = ReadFaces(library, host_path, face, &faces);
  Ft().done_face(face);
  if (!read) return facts;
  facts.loadable = true;
  facts.collection = facts.kind == FontFileKind::kCollection;
  facts.faces = std::move(faces);
  return facts;
}

bool LoadFontIntoSession(std::string_view, PathVariables) {
  return true;
}

int UnloadFontFromSession(std::string_view, PathVariables) {
  return 0;
}

}  // namespace glyphdesk::platform
