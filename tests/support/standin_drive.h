// For the tests that run the real stand-in interpreter (POSIX) on a drive
// C: of their own.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace glyphdesk::testing {

/// The stand-in interpreter the build put in $GLYPHDESK_BIN, or nothing
/// when it is not there (the test is skipped then).
inline std::optional<std::filesystem::path> StandInInterpreter() {
  const char* bin = std::getenv("GLYPHDESK_BIN");
  if (bin == nullptr) return std::nullopt;
  const std::filesystem::path interpreter = std::filesystem::path(bin) / "glyphdesk-cmd";
  if (!std::filesystem::exists(interpreter)) return std::nullopt;
  return interpreter;
}

#if !defined(_WIN32)
/// Points the stand-in at a drive C: in the folder `drive_c`, with the user
/// C:\Users\tester and no fonts folder of a desktop's.
inline void UseStandInDrive(const std::filesystem::path& drive_c) {
  setenv("GLYPHDESK_DRIVE_C", drive_c.c_str(), 1);
  setenv("USERPROFILE", "C:\\Users\\tester", 1);
  unsetenv("GLYPHDESK_FONTS");
}
#endif

}  // namespace glyphdesk::testing
