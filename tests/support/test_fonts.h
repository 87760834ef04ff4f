// The test fonts made at build time (tests/fonts): DejaVu faces renamed to a
// family that no installed font has, a collection, CFF and CFF2 fonts, a
// bitmap font file, a truncated font, a text file named .ttf and files of the
// kinds the system does not install.
#pragma once

#include <gtest/gtest.h>

#include <string>

namespace glyphdesk::testing {

/// The path of the test font `name`, in the form the platform's font files
/// take (a Windows path under Wine).
inline std::string TestFont(const std::string& name) {
#if defined(_WIN32)
  return std::string(GLYPHDESK_TEST_FONTS) + "\\" + name;
#else  // POSIX
  return std::string(GLYPHDESK_TEST_FONTS) + "/" + name;
#endif
}

}  // namespace glyphdesk::testing

/// Fails the test at once when the build could not make the test fonts, with
/// what to install: a font test without its fonts proves nothing, and a
/// refusal test would pass for the wrong reason.
#if defined(GLYPHDESK_TEST_FONTS_MISSING)
#define REQUIRE_TEST_FONTS() GTEST_FAIL() << GLYPHDESK_TEST_FONTS_MISSING
#else
#define REQUIRE_TEST_FONTS() (void)0
#endif
