// A font file's first bytes and a bitmap font file's resource module: any
// bytes a user may hand the add screen. Properties:
//   - the kind depends on the first kFontSignatureBytes bytes alone (and the
//     size), so that a longer read cannot change what a file is;
//   - a module is read within its bytes (the sanitizers see a read past the
//     end of the copy), and one that is read has a face for each font
//     resource, none of them empty, and a description without the
//     "FONTRES" prefix;
//   - only bytes that begin "MZ" are ever read as a module.
#include "platform/font_signature.h"

#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyphdesk;
  using namespace glyphdesk::fuzz;
  // A heap copy of exactly the input, so that a read past it is seen.
  const std::string input(reinterpret_cast<const char*>(data), size);
  const platform::FontFileKind kind = platform::KindOfFontBytes(input, size);
  const std::string head = input.substr(0, platform::kFontSignatureBytes);
  FUZZ_CHECK(platform::KindOfFontBytes(head, size) == kind, "the kind comes from the first bytes",
             Shown(input));
  const std::optional<platform::BitmapFontModule> module = platform::ReadBitmapFontModule(input);
  if (!module) return 0;
  FUZZ_CHECK(input.substr(0, 2) == "MZ", "a module begins MZ", Shown(input));
  FUZZ_CHECK(kind == platform::FontFileKind::kWindowsBitmap, "a module is a bitmap font file",
             Shown(input));
  FUZZ_CHECK(!module->faces.empty(), "a module has faces", Shown(input));
  for (const std::string& face : module->faces) {
    FUZZ_CHECK(!face.empty(), "no face name is empty", Shown(input));
  }
  FUZZ_CHECK(module->description.substr(0, 7) != "FONTRES", "the prefix is taken off",
             module->description);
  return 0;
}
