// Font files read with DirectWrite.
#include <dwrite.h>
#include <dwrite_3.h>

#include <algorithm>
#include <optional>

#include "platform/font_files.h"
#include "platform/win32/font_path.h"
#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform {

namespace {

// Holds one reference to a COM object and gives it back.
template <typename T>
class ComRef {
 public:
  ComRef() = default;
  ~ComRef() {
    if (object_) object_->Release();
  }
  ComRef(const ComRef&) = delete;
  ComRef& operator=(const ComRef&) = delete;
  T** Out() { return &object_; }
  T* operator->() const { return object_; }
  T* get() const { return object_; }
  explicit operator bool() const { return object_ != nullptr; }

 private:
  T* object_ = nullptr;
};

/// The size of the face's table `tag` as DirectWrite reads it; nothing when
/// the face has no such table.
std::optional<UINT32> TableSize(IDWriteFontFace* face, UINT32 tag) {
  const void* data = nullptr;
  UINT32 size = 0;
  void* context = nullptr;
  BOOL exists = FALSE;
  if (FAILED(face->TryGetFontTable(tag, &data, &size, &context, &exists))) return std::nullopt;
  if (!exists) return std::nullopt;
  face->ReleaseFontTable(context);
  return size;
}

// The table is in the face and DirectWrite reads it whole.
bool TableIsWhole(IDWriteFontFace* face, UINT32 tag) {
  const std::optional<UINT32> size = TableSize(face, tag);
  return size && *size > 0;
}

bool HasTable(IDWriteFontFace* face, UINT32 tag) {
  return TableSize(face, tag).has_value();
}

std::wstring StringAt(IDWriteLocalizedStrings* strings, UINT32 index) {
  UINT32 length = 0;
  if (FAILED(strings->GetStringLength(index, &length))) return {};
  std::wstring text(length + 1, L'\0');
  if (FAILED(strings->GetString(index, text.data(), length + 1))) return {};
  text.resize(length);
  return text;
}

bool LocaleIsChinese(IDWriteLocalizedStrings* strings, UINT32 index) {
  wchar_t locale[LOCALE_NAME_MAX_LENGTH] = {};
  if (FAILED(strings->GetLocaleName(index, locale, LOCALE_NAME_MAX_LENGTH))) return false;
  return (locale[0] == L'z' || locale[0] == L'Z') && (locale[1] == L'h' || locale[1] == L'H') &&
         locale[2] == L'-';
}

// English (US) first, else the first name; Chinese (PRC) first, else another
// Chinese one.
bool ReadNames(IDWriteFontFace* face, FontFace* out) {
  ComRef<IDWriteFontFace3> face3;
  if (FAILED(face->QueryInterface(__uuidof(IDWriteFontFace3),
                                  reinterpret_cast<void**>(face3.Out())))) {
    return false;
  }
  ComRef<IDWriteLocalizedStrings> names;
  BOOL exists = FALSE;
  if (FAILED(face3->GetInformationalStrings(DWRITE_INFORMATIONAL_STRING_FULL_NAME, names.Out(),
                                            &exists)) ||
      !exists || !names || names->GetCount() == 0) {
    return false;
  }
  UINT32 index = 0;
  BOOL found = FALSE;
  if (FAILED(names->FindLocaleName(L"en-us", &index, &found)) || !found) index = 0;
  const std::wstring full = StringAt(names.get(), index);
  if (full.empty()) return false;
  out->full_name = win32::GbkOf(full, &out->name_exact);
  found = FALSE;
  if (FAILED(names->FindLocaleName(L"zh-cn", &index, &found)) || !found) {
    for (UINT32 i = 0; i < names->GetCount() && !found; ++i) {
      if (LocaleIsChinese(names.get(), i)) {
        index = i;
        found = TRUE;
      }
    }
  }
  if (found) {
    bool exact = true;
    out->chinese_name = win32::GbkOf(StringAt(names.get(), index), &exact);
  }
  return true;
}

// A face the system can load: every table it needs is whole.
std::optional<FontFace> ReadFace(IDWriteFontFace* face) {
  for (UINT32 tag :
       {DWRITE_MAKE_OPENTYPE_TAG('c', 'm', 'a', 'p'), DWRITE_MAKE_OPENTYPE_TAG('h', 'e', 'a', 'd'),
        DWRITE_MAKE_OPENTYPE_TAG('h', 'h', 'e', 'a'), DWRITE_MAKE_OPENTYPE_TAG('h', 'm', 't', 'x'),
        DWRITE_MAKE_OPENTYPE_TAG('m', 'a', 'x', 'p'),
        DWRITE_MAKE_OPENTYPE_TAG('n', 'a', 'm', 'e')}) {
    if (!TableIsWhole(face, tag)) return std::nullopt;
  }
  FontFace out;
  const UINT32 cff = DWRITE_MAKE_OPENTYPE_TAG('C', 'F', 'F', ' ');
  const UINT32 cff2 = DWRITE_MAKE_OPENTYPE_TAG('C', 'F', 'F', '2');
  if (HasTable(face, cff) || HasTable(face, cff2)) {
    out.outlines = FontOutlines::kCff;
    if (!TableIsWhole(face, HasTable(face, cff) ? cff : cff2)) return std::nullopt;
  } else if (!TableIsWhole(face, DWRITE_MAKE_OPENTYPE_TAG('g', 'l', 'y', 'f')) ||
             !TableIsWhole(face, DWRITE_MAKE_OPENTYPE_TAG('l', 'o', 'c', 'a'))) {
    return std::nullopt;
  }
  if (!ReadNames(face, &out)) return std::nullopt;
  return out;
}

/// The first `limit` bytes of the file `wide` (all of it when shorter) and
/// its size; nothing when it cannot be read.
std::optional<std::string> FileBytes(const std::wstring& wide, uint64_t limit, uint64_t* size) {
  const HANDLE file = CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return std::nullopt;
  LARGE_INTEGER whole{};
  std::optional<std::string> bytes;
  if (GetFileSizeEx(file, &whole)) {
    *size = static_cast<uint64_t>(whole.QuadPart);
    std::string read(static_cast<size_t>(std::min<uint64_t>(limit, *size)), '\0');
    size_t got = 0;
    DWORD chunk = 0;
    while (
        got < read.size() &&
        ReadFile(file, read.data() + got, static_cast<DWORD>(read.size() - got), &chunk, nullptr) &&
        chunk > 0) {
      got += chunk;
    }
    if (got == read.size()) bytes = std::move(read);
  }
  CloseHandle(file);
  return bytes;
}

/// A Windows bitmap font file as GDI loads it (privately, and taken back at
/// once), named as its resource module names it.
bool ReadBitmapFaces(const std::wstring& wide, uint64_t size, FontFileFacts* facts) {
  if (size > kLargestBitmapFontFile) return false;
  uint64_t read_size = 0;
  const std::optional<std::string> bytes = FileBytes(wide, size, &read_size);
  if (!bytes) return false;
  const std::optional<BitmapFontModule> module = ReadBitmapFontModule(*bytes);
  if (!module) return false;
  if (AddFontResourceExW(wide.c_str(), FR_PRIVATE, nullptr) <= 0) return false;
  RemoveFontResourceExW(wide.c_str(), FR_PRIVATE, nullptr);
  AddBitmapModuleFaces(*module, facts);
  return true;
}

}  // namespace

void PrepareFontReading() {}

FontFileFacts ReadFontFile(std::string_view path, PathVariables variables) {
  FontFileFacts facts;
  const std::wstring wide = win32::FontPath(path, variables);
  if (wide.empty()) return facts;
  // A file that is not there gives DirectWrite nothing to refuse: say so here.
  const DWORD attributes = GetFileAttributesW(wide.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return facts;
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
    facts.folder = true;
    return facts;
  }
  facts.found = true;
  // DirectWrite may read a web font too: only what the first bytes say the
  // system installs is asked of it.
  uint64_t size = 0;
  const std::optional<std::string> first = FileBytes(wide, kFontSignatureBytes, &size);
  if (!first) return facts;
  facts.kind = KindOfFontBytes(*first, size);
  if (!SystemInstalls(facts.kind)) return facts;
  if (facts.kind == FontFileKind::kWindowsBitmap) {
    facts.loadable = ReadBitmapFaces(wide, size, &facts);
    if (!facts.loadable) facts.faces.clear();
    return facts;
  }
  ComRef<IDWriteFactory> factory;
  if (FAILED(DWriteCreateFactory(DWRITE_FACTORY_TYPE_ISOLATED, __uuidof(IDWriteFactory),
                                 reinterpret_cast<IUnknown**>(factory.Out())))) {
    return facts;
  }
  ComRef<IDWriteFontFile> file;
  if (FAILED(factory->CreateFontFileReference(wide.c_str(), nullptr, file.Out()))) return facts;
  BOOL supported = FALSE;
  DWRITE_FONT_FILE_TYPE file_type = DWRITE_FONT_FILE_TYPE_UNKNOWN;
  DWRITE_FONT_FACE_TYPE face_type = DWRITE_FONT_FACE_TYPE_UNKNOWN;
  UINT32 count = 0;
  if (FAILED(file->Analyze(&supported, &file_type, &face_type, &count)) || !supported ||
      count == 0) {
    return facts;
  }
  // Outline fonts only: their registry values are the ones this program
  // names.
  const bool collection = file_type == DWRITE_FONT_FILE_TYPE_TRUETYPE_COLLECTION;
  if (file_type != DWRITE_FONT_FILE_TYPE_CFF && file_type != DWRITE_FONT_FILE_TYPE_TRUETYPE &&
      !collection) {
    return facts;
  }
  std::vector<FontFace> faces;
  for (UINT32 index = 0; index < count; ++index) {
    IDWriteFontFile* files[] = {file.get()};
    ComRef<IDWriteFontFace> face;
    if (FAILED(factory->CreateFontFace(face_type, 1, files, index, DWRITE_FONT_SIMULATIONS_NONE,
                                       face.Out()))) {
      return facts;
    }
    std::optional<FontFace> read = ReadFace(face.get());
    if (!read) return facts;
    faces.push_back(std::move(*read));
  }
  facts.loadable = true;
  facts.collection = collection;
  facts.faces = std::move(faces);
  return facts;
}

}  // namespace glyphdesk::platform
