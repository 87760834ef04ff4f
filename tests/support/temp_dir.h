// A fresh temporary folder that a test works in: the current directory while
// the object lives, removed with everything in it afterwards, or when the
// process ends first (as a death test's child does).
#pragma once

#include <filesystem>
#include <string>

namespace glyphdesk::testing {

class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::filesystem::path& path() const { return path_; }
  /// Writes `bytes` into the file `name` (relative to the folder).
  void Write(const std::string& name, const std::string& bytes) const;
  /// The bytes of the file `name`; "" when it does not exist.
  std::string Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

  /// Writes `bytes` into the file at `path`, making its folders.
  static void WriteFile(const std::filesystem::path& path, const std::string& bytes);
  /// Makes an empty file at `path`.
  static void Touch(const std::filesystem::path& path) { WriteFile(path, ""); }

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

}  // namespace glyphdesk::testing
