// Runs batch files through the real glyphdesk-cmd (found through
// GLYPHDESK_BIN) on a temporary drive C: and a temporary current directory.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace glyphdesk::testing {

/// GLYPHDESK_TEST_INTERPRETER, or else GLYPHDESK_BIN/glyphdesk-cmd, when it
/// is there; else "".
std::string InterpreterPath();

/// Skips the test when the interpreter cannot be found.
#define REQUIRE_INTERPRETER()                                                         \
  do {                                                                                \
    if (::glyphdesk::testing::InterpreterPath().empty()) {                            \
      GTEST_SKIP() << "glyphdesk-cmd not found: set GLYPHDESK_BIN to the bin folder"; \
    }                                                                                 \
  } while (false)

/// UTF-8 source text as GBK bytes, and back.
std::string Gbk(const std::string& utf8);
std::string Utf8(const std::string& gbk);

struct RunResult {
  std::string out;  // standard output and error, as the terminal gets them (UTF-8)
  int status = -1;
};

/// A drive C: folder and a current directory, under `base` (the temporary
/// folder by default), removed afterwards.
class StandinDrive {
 public:
  explicit StandinDrive(const std::filesystem::path& base = std::filesystem::temp_directory_path(),
                        const std::filesystem::path& work_base = {});
  ~StandinDrive();
  StandinDrive(const StandinDrive&) = delete;
  StandinDrive& operator=(const StandinDrive&) = delete;

  const std::filesystem::path& c() const { return c_; }
  const std::filesystem::path& work() const { return work_; }
  /// C:\Windows\Fonts and the profile folder of the user "ann".
  std::filesystem::path fonts() const { return c_ / "Windows" / "Fonts"; }
  std::filesystem::path profile() const { return c_ / "Users" / "ann"; }
  /// The settings folder of the tool.
  std::filesystem::path settings() const {
    return profile() / "Application Data" / "Morvex" / "GlyphDesk";
  }

  /// Extra environment for the runs; an empty value removes the variable.
  std::map<std::string, std::string>& environment() { return environment_; }

  /// Writes the GBK `lines` with CR LF into Open.bat in the current directory
  /// and runs the interpreter on it there.
  /// With `on_terminal`, standard output and error are a pseudo-terminal.
  RunResult RunBatch(const std::vector<std::string>& lines, bool on_terminal = false);
  /// Runs one command line the way the tool's command runner does: a batch
  /// of "@echo off", the line and "del Open.bat".
  RunResult RunCommand(const std::string& gbk_line);

 private:
  std::filesystem::path root_;
  std::filesystem::path c_;
  std::filesystem::path work_;
  std::map<std::string, std::string> environment_;
};

/// Writes a file (bytes as given).
void WriteFile(const std::filesystem::path& path, const std::string& bytes);
/// The bytes of a file; "" when there is none.
std::string ReadFile(const std::filesystem::path& path);
/// Sets a file's access and modification time (seconds since 1970, UTC).
void SetModified(const std::filesystem::path& path, long long seconds);
long long Modified(const std::filesystem::path& path);
/// The names in a folder, sorted.
std::vector<std::string> Names(const std::filesystem::path& folder);

}  // namespace glyphdesk::testing
