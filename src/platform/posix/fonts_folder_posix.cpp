// The stand-in interpreter's fonts folders as the system's: whether the
// program may change them, and fontconfig told when a desktop's one changed.
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "host/drive_folder.h"
#include "host/gbk.h"
#include "platform/font_files.h"
#include "platform/posix/interpreter_child.h"
#include "platform/posix/terminal.h"
#include "platform/posix/windows_paths.h"
#include "platform/posix/write_all.h"

namespace glyphdesk::platform {

namespace {

// The folders of the stand-in interpreter that adding a font changes: the
// fonts folder and the file its registry lives in.
constexpr char kFontsFolderPath[] = "%windir%\\fonts";
constexpr char kRegistryPath[] = "C:\\Windows\\registry.reg";
constexpr char kUserFontsFolderPath[] = "%LOCALAPPDATA%\\Microsoft\\Windows\\Fonts";

}  // namespace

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
  // Looked for once a run: the add screen asks whether the cache is
  // refreshed and then refreshes it, after every line.
  static const std::string program = ProgramInPath("fc-cache");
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
