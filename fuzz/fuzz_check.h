// What the fuzz targets share: a property check that stops the run with a
// message, so that libFuzzer keeps the input that broke it, and the
// temporary folder of a run.
#pragma once

#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace glyphdesk::fuzz {

/// The bytes, escaped where they are not printable ASCII, for a message.
inline std::string Shown(std::string_view bytes, size_t longest = 200) {
  std::string shown;
  for (size_t i = 0; i < bytes.size() && i < longest; ++i) {
    const auto byte = static_cast<unsigned char>(bytes[i]);
    if (byte >= 0x20 && byte < 0x7F && byte != '\\') {
      shown += static_cast<char>(byte);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    }
  }
  if (bytes.size() > longest) shown += "...(" + std::to_string(bytes.size()) + " bytes)";
  return shown;
}

[[noreturn]] inline void Fail(const char* property, const std::string& detail) {
  std::fprintf(stderr, "\n== property broken: %s\n%s\n", property, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

/// A temporary folder made from `pattern` (ending in XXXXXX) for this run.
/// It goes when the run ends; a run that found a fault aborts and keeps it.
inline std::filesystem::path RunFolder(std::string pattern) {
  static std::filesystem::path made;
  if (mkdtemp(pattern.data()) == nullptr) {
    std::perror("glyphdesk fuzz: temporary folder");
    std::exit(1);
  }
  made = pattern;
  std::atexit([] {
    std::error_code error;
    std::filesystem::remove_all(made, error);
  });
  return made;
}

/// Checks `condition`; when it fails, names the property and what was seen.
#define FUZZ_CHECK(condition, property, detail)                    \
  do {                                                             \
    if (!(condition)) ::glyphdesk::fuzz::Fail(property, (detail)); \
  } while (false)

}  // namespace glyphdesk::fuzz
