// Font files read with FreeType; Windows paths mapped onto the host as the
// stand-in interpreter maps them. FreeType is loaded on the first font read:
// a run that only lists fonts never maps it, nor the libraries it pulls in.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_IDS_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <dlfcn.h>
#include <fcntl.h>
#include <pwd.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <optional>

#include "host/drive_folder.h"
#include "host/gbk.h"
#include "host/host_path.h"
#include "platform/font_files.h"
#include "platform/posix/interpreter_child.h"
#include "platform/posix/terminal.h"
#include "platform/posix/write_all.h"

extern char** environ;

namespace glyphdesk::platform {

namespace {

// The folders of the stand-in interpreter that adding a font changes: the
// fonts folder and the file its registry lives in.
constexpr char kFontsFolderPath[] = "%windir%\\fonts";
constexpr char kRegistryPath[] = "C:\\Windows\\registry.reg";
constexpr char kUserFontsFolderPath[] = "%LOCALAPPDATA%\\Microsoft\\Windows\\Fonts";

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string LoginName() {
  if (const struct passwd* entry = getpwuid(getuid()); entry && entry->pw_name) {
    return entry->pw_name;
  }
  const char* user = std::getenv("USER");
  return user ? user : "";
}

// The value a batch file would see, the interpreter's own defaults included.
std::string VariableValue(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return host::Utf8ToGbk(value);
  for (const char* known : {"SystemRoot", "windir", "SystemDrive", "USERPROFILE", "LOCALAPPDATA"}) {
    if (!SameLetters(name, known)) continue;
    if (const char* value = std::getenv(known)) return host::Utf8ToGbk(value);
  }
  if (SameLetters(name, "SystemRoot") || SameLetters(name, "windir")) return "C:\\Windows";
  if (SameLetters(name, "SystemDrive")) return "C:";
  if (SameLetters(name, "USERPROFILE")) return "C:\\Users\\" + host::Utf8ToGbk(LoginName());
  if (SameLetters(name, "LOCALAPPDATA")) return VariableValue("USERPROFILE") + "\\AppData\\Local";
  return "";
}

std::string ExpandVariables(std::string_view path) {
  std::string out;
  size_t i = 0;
  while (i < path.size()) {
    const size_t start = path.find('%', i);
    const size_t end = start == std::string_view::npos ? start : path.find('%', start + 1);
    if (end == std::string_view::npos) {
      out.append(path.substr(i));
      break;
    }
    out.append(path.substr(i, start - i));
    out += VariableValue(std::string(path.substr(start + 1, end - start - 1)));
    i = end + 1;
  }
  return out;
}

// The host path (UTF-8) of a Windows or POSIX path, "" when it names nothing
// on the host (another drive, a name with no exact host form).
std::string HostPath(std::string_view gbk_path, PathVariables variables) {
  const std::string expanded =
      variables == PathVariables::kExpanded ? ExpandVariables(gbk_path) : std::string(gbk_path);
  std::string path = host::GbkToUtf8(expanded);
  if (host::Utf8ToGbk(path) != expanded) return "";
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.size() >= 2 && path[1] == ':') {
    const char drive = static_cast<char>(path[0] & ~0x20);
    std::string rest = path.substr(2);
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    if (drive == 'Z') {
      path = "/" + rest;
    } else if (drive == 'C') {
      std::string root = host::DriveFolderFromEnvironment();
      if (root.empty()) return "";
      // C:\Windows\Fonts may stand for a folder of its own.
      const char* fonts = std::getenv("GLYPHDESK_FONTS");
      const std::string_view prefix = "windows/fonts";
      if (fonts && *fonts && SameLetters(std::string_view(rest).substr(0, prefix.size()), prefix) &&
          (rest.size() == prefix.size() || rest[prefix.size()] == '/')) {
        root = fonts;
        rest.erase(0, prefix.size());
      }
      path = root + "/" + rest;
    } else {
      return "";
    }
  }
  return host::ResolveHostPath(path).host;
}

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
  for (const std::string& name : module->faces) {
    FontFace face;
    face.full_name = name;
    // Code page 1252 and GBK share only ASCII.
    for (const char byte : name)
      face.name_exact = face.name_exact && static_cast<unsigned char>(byte) < 0x80;
    face.outlines = FontOutlines::kBitmap;
    facts->faces.push_back(std::move(face));
  }
  facts->description = module->description;
  return true;
}

}  // namespace

std::string ExpandPathVariables(std::string_view path) {
  return ExpandVariables(path);
}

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

namespace {

/// Whether files can be added to the fonts folder `fonts_folder` (or, when it
/// is not there yet, to the nearest folder above it inside drive C:, where
/// the missing ones are made), and the interpreter's registry file written.
FontsAccess FontsAccessOf(std::string_view fonts_folder, bool folder_may_be_missing) {
  std::string fonts = HostPath(fonts_folder, PathVariables::kExpanded);
  const std::string drive = host::DriveFolderFromEnvironment();
  struct stat status;
  while (folder_may_be_missing && !fonts.empty() && stat(fonts.c_str(), &status) != 0 &&
         fonts.size() > drive.size() && fonts.compare(0, drive.size(), drive) == 0) {
    fonts.erase(fonts.rfind('/'));
  }
  if (fonts.empty() || stat(fonts.c_str(), &status) != 0 || !S_ISDIR(status.st_mode) ||
      access(fonts.c_str(), W_OK | X_OK) != 0) {
    return FontsAccess::kFolderDenied;
  }
  // The interpreter's registry is one file, made on its first change.
  const std::string registry = HostPath(kRegistryPath, PathVariables::kLiteral);
  if (registry.empty()) return FontsAccess::kKeyDenied;
  if (stat(registry.c_str(), &status) == 0) {
    if (!S_ISREG(status.st_mode) || access(registry.c_str(), W_OK) != 0) {
      return FontsAccess::kKeyDenied;
    }
  } else {
    const std::string folder = registry.substr(0, registry.rfind('/'));
    if (access(folder.c_str(), W_OK | X_OK) != 0) return FontsAccess::kKeyDenied;
  }
  return FontsAccess::kGranted;
}

}  // namespace

FontsAccess SystemFontsAccess() {
  return FontsAccessOf(kFontsFolderPath, false);
}

FontsAccess UserFontsAccess() {
  return FontsAccessOf(kUserFontsFolderPath, true);
}

namespace {

/// The program `name` in a folder of PATH; "" when none holds it.
std::string ProgramInPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  const std::string folders = path ? path : "";
  for (size_t start = 0; start <= folders.size();) {
    size_t end = folders.find(':', start);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = end > start ? folders.substr(start, end - start) : ".";
    const std::string program = folder + "/" + name;
    if (access(program.c_str(), X_OK) == 0) return program;
    start = end + 1;
  }
  return "";
}

/// Runs `program` on `folder`, its output thrown away; true when it ran and
/// exited with 0. Like a batch file it is the last step of an action: it
/// runs in a process group of its own, and a signal that would end the tool
/// meanwhile waits until it is done.
bool RunQuietly(const std::string& program, const std::string& folder) {
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  const char* argv[] = {program.c_str(), folder.c_str(), nullptr};
  int status = -1;
  const int error = posix::SpawnInOwnGroup(argv, &actions, status);
  posix_spawn_file_actions_destroy(&actions);
  return error == 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

/// The folder whose fontconfig cache is to be brought up to date, and the
/// fc-cache that does it; both empty when there is none.
struct CacheRefresh {
  std::string folder;
  std::string program;
};

CacheRefresh DesktopCacheRefresh() {
  // The stand-in's own fonts folder is no folder of the desktop's.
  const char* desktop = std::getenv("GLYPHDESK_FONTS");
  if (!desktop || !*desktop) return {};
  std::string folder = HostPath(kFontsFolderPath, PathVariables::kExpanded);
  while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
  struct stat status;
  if (folder.empty() || stat(folder.c_str(), &status) != 0 || !S_ISDIR(status.st_mode)) {
    return {};
  }
  std::string program = ProgramInPath("fc-cache");
  if (program.empty()) return {};
  return {folder, program};
}

}  // namespace

bool RefreshesFontCache() {
  return !DesktopCacheRefresh().program.empty();
}

bool AnnounceFontChange(std::string_view notice) {
  const CacheRefresh refresh = DesktopCacheRefresh();
  if (refresh.program.empty()) return true;
  // fc-cache may wait after it writes a cache, so that the next change gets
  // a later time stamp. Without a screen that says so, the terminal says
  // what the program waits for, as a batch file's lines are shown while it
  // runs. Either way the keys typed meanwhile wait for the next key read.
  if (notice.empty()) return RunQuietly(refresh.program, refresh.folder);
  posix::SuspendTerminal();
  if (isatty(STDOUT_FILENO)) posix::WriteAll(STDOUT_FILENO, host::GbkToUtf8(notice) + "\r\n");
  const bool refreshed = RunQuietly(refresh.program, refresh.folder);
  posix::ResumeTerminal();
  return refreshed;
}

}  // namespace glyphdesk::platform
