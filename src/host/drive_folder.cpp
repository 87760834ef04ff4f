#include "host/drive_folder.h"

#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace glyphdesk::host {

namespace {

std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

std::filesystem::path Absolute(const std::string& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  return (error ? std::filesystem::path(folder) : absolute).lexically_normal();
}

std::string Problem(const std::string& folder, int error) {
  return "drive C: cannot be kept in " + folder + ": " + std::strerror(error);
}

/// 0 when `path` is a folder that may be used in the ways `access_mode` names,
/// else the errno that tells why not.
int UsableFolder(const std::string& path, int access_mode) {
  struct stat info;
  if (stat(path.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return ENOTDIR;
  return access(path.c_str(), access_mode) == 0 ? 0 : errno;
}

}  // namespace

std::string DriveFolderFromEnvironment() {
  if (std::string named = Getenv("GLYPHDESK_DRIVE_C"); !named.empty()) return named;
  std::string data = Getenv("XDG_DATA_HOME");
  if (data.empty()) {
    const std::string home = Getenv("HOME");
    if (home.empty()) return "";
    data = home + "/.local/share";
  }
  return data + "/glyphdesk/drive_c";
}

std::string NoDriveFolderProblem() {
  return "HOME is not set, so drive C: has no folder: set HOME, or GLYPHDESK_DRIVE_C to the "
         "folder that stands for drive C:";
}

std::string CheckDriveFolder(const std::string& folder) {
  const std::filesystem::path wanted = Absolute(folder);
  int error = UsableFolder(wanted, R_OK | W_OK | X_OK);
  if (error != ENOENT) return error ? Problem(folder, error) : "";
  // Missing: the first folder above it that is there must take new folders.
  for (std::filesystem::path above = wanted.parent_path();; above = above.parent_path()) {
    error = UsableFolder(above, W_OK | X_OK);
    if (error != ENOENT || above == above.parent_path()) break;
  }
  return error ? Problem(folder, error) : "";
}

std::string PrepareDriveFolder(const std::string& folder, std::string* real) {
  const std::filesystem::path wanted = Absolute(folder);
  std::error_code made;
  std::filesystem::create_directories(wanted, made);
  if (const int error = UsableFolder(wanted, R_OK | W_OK | X_OK)) {
    return Problem(folder, error == ENOENT && made ? made.value() : error);
  }
  char resolved[PATH_MAX];
  *real = realpath(wanted.c_str(), resolved) ? resolved : wanted.string();
  return "";
}

}  // namespace glyphdesk::host
