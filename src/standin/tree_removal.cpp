// Removing a folder with everything in it, as "rd /s" does: links are
// removed as links, and a folder mounted from elsewhere is never gone into.
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/host_path.h"
#include "standin/host_files.h"

namespace glyphdesk::standin {

namespace {

/// The file system and the mount a folder lies on.
struct MountPlace {
  dev_t device = 0;
  uint64_t mount = 0;  ///< the mount's id where the system tells it, else 0
  bool operator==(const MountPlace&) const = default;
};

/// The place of the open folder `fd`. A bind mount of a folder of the same
/// file system has the device of its parent but a mount of its own, which
/// only statx tells (Linux 5.8 and later).
bool PlaceOf(int fd, MountPlace* place) {
  struct stat info;
  if (fstat(fd, &info) != 0) return false;
  place->device = info.st_dev;
  place->mount = 0;
#if defined(__linux__) && defined(STATX_MNT_ID)
  struct statx extended;
  if (statx(fd, "", AT_EMPTY_PATH, STATX_MNT_ID, &extended) == 0 &&
      (extended.stx_mask & STATX_MNT_ID)) {
    place->mount = extended.stx_mnt_id;
  }
#endif
  return true;
}

/// Removes every entry of the open folder `fd`, going on past failures, and
/// gives the first error. Links are removed as links, never followed; a
/// folder mounted here from elsewhere (another file system, a bind mount) is
/// not gone into and stays, with EBUSY, as does everything above it.
int EmptyFolder(int fd, const MountPlace& top) {
  std::vector<std::string> names;
  {
    const int scan = dup(fd);
    if (scan < 0) return errno;
    DIR* folder = fdopendir(scan);
    if (!folder) {
      const int error = errno;
      close(scan);
      return error;
    }
    while (const dirent* entry = readdir(folder)) {
      const std::string_view name = entry->d_name;
      if (name != "." && name != "..") names.emplace_back(name);
    }
    closedir(folder);
  }
  int first_error = 0;
  const auto note = [&first_error](int error) {
    if (error && !first_error) first_error = error;
  };
  for (const std::string& name : names) {
    struct stat info;
    if (fstatat(fd, name.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT) note(errno);
      continue;
    }
    if (!S_ISDIR(info.st_mode)) {
      if (unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) note(errno);
      continue;
    }
    const int child = openat(fd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (child < 0) {
      // Replaced by a link or a file since it was looked at: removed alone.
      if (errno == ELOOP || errno == ENOTDIR) {
        if (unlinkat(fd, name.c_str(), 0) != 0 && errno != ENOENT) note(errno);
      } else if (errno != ENOENT) {
        note(errno);
      }
      continue;
    }
    MountPlace place;
    if (!PlaceOf(child, &place)) {
      note(errno);
    } else if (!(place == top)) {
      note(EBUSY);
    } else {
      note(EmptyFolder(child, top));
      if (unlinkat(fd, name.c_str(), AT_REMOVEDIR) != 0 && errno != ENOENT) note(errno);
    }
    close(child);
  }
  return first_error;
}

}  // namespace

int RemoveTree(const std::string& folder) {
  host::ForgetFolderIndexes();
  struct stat info;
  if (lstat(folder.c_str(), &info) != 0) return errno;
  if (!S_ISDIR(info.st_mode)) return unlink(folder.c_str()) == 0 ? 0 : errno;
  const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    // Made a link (or a file) since it was looked at: that is removed alone.
    if (errno == ELOOP || errno == ENOTDIR) return unlink(folder.c_str()) == 0 ? 0 : errno;
    return errno;
  }
  MountPlace top;
  int error = PlaceOf(fd, &top) ? 0 : errno;
  if (!error) error = EmptyFolder(fd, top);
  close(fd);
  if (rmdir(folder.c_str()) != 0 && !error) error = errno;
  return error;
}

}  // namespace glyphdesk::standin
