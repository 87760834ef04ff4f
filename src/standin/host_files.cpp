#include "standin/host_files.h"

#include <dirent.h>
#include <fcntl.h>
#ifdef __linux__
#include <linux/fs.h>
#endif
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string_view>

#include "host/host_path.h"

namespace glyphdesk::standin {

namespace {

constexpr std::string_view kWorkPrefix = ".glyphdesk-cmd-";
constexpr std::string_view kWorkSuffix = ".part";

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

/// A name for a hidden work file beside `to`: ".glyphdesk-cmd-PID-N.part".
std::string WorkFileBeside(const std::string& to) {
  static unsigned counter = 0;
  return FolderOf(to) + "/" + std::string(kWorkPrefix) + std::to_string(getpid()) + "-" +
         std::to_string(++counter) + std::string(kWorkSuffix);
}

/// The process that named a work file, or 0 when `name` is not one.
pid_t WorkFileOwner(std::string_view name) {
  if (name.size() <= kWorkPrefix.size() + kWorkSuffix.size() ||
      name.substr(0, kWorkPrefix.size()) != kWorkPrefix ||
      name.substr(name.size() - kWorkSuffix.size()) != kWorkSuffix) {
    return 0;
  }
  name.remove_prefix(kWorkPrefix.size());
  const size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9) return 0;
  long pid = 0;
  for (const char c : name.substr(0, dash)) {
    if (c < '0' || c > '9') return 0;
    pid = pid * 10 + (c - '0');
  }
  return static_cast<pid_t>(pid);
}

/// Removes the named work files in `folder` that were left by runs that are
/// gone (killed half way through a copy). Each folder once per run; the
/// names come from the folder's index, so a big folder is not read for them.
void ClearLeftWorkFiles(const std::string& folder) {
  static std::set<std::string> cleared;
  if (!cleared.insert(folder).second) return;
  for (const std::string& name : host::FindEntriesStartingWith(folder, kWorkPrefix)) {
    const pid_t owner = WorkFileOwner(name);
    if (owner > 0 && owner != getpid() && kill(owner, 0) != 0 && errno == ESRCH) {
      const std::string path = folder + "/" + name;
      host::NoteEntryChanging(path);
      if (unlink(path.c_str()) == 0) host::NoteEntryRemoved(path);
    }
  }
}

/// Unnamed files (O_TMPFILE) can be given a name afterwards through
/// /proc/self/fd. Cleared for the rest of the run when that fails.
bool g_unnamed_files = access("/proc/self/fd", X_OK) == 0;

/// A work file for `to`. Where the system allows, it is an unnamed file in
/// the folder of `to`, which vanishes with the process should that be killed
/// half way, and `name` stays empty until Name(); otherwise a new hidden file.
struct WorkFile {
  int fd = -1;
  std::string name;

  int Open(const std::string& to) {
#ifdef O_TMPFILE
    if (g_unnamed_files) {
      fd = open(FolderOf(to).c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
      if (fd >= 0) return 0;
    }
#endif
    name = WorkFileBeside(to);
    fd = open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) return 0;
    name.clear();
    return errno;
  }

  /// Gives the whole unnamed file the name `to` when no entry has it: 0, or
  /// EEXIST when one has, or another errno when the file cannot be named so.
  int NameWhenFree(const std::string& to) const {
    return linkat(AT_FDCWD, Self().c_str(), AT_FDCWD, to.c_str(), AT_SYMLINK_FOLLOW) == 0 ? 0
                                                                                          : errno;
  }

  /// Gives the whole unnamed file its hidden name beside `to`, so that it can
  /// take the place of `to` in one rename. False when it cannot be named.
  bool Name(const std::string& to) {
    if (!name.empty()) return true;
    const std::string wanted = WorkFileBeside(to);
    if (NameWhenFree(wanted) != 0) return false;
    name = wanted;
    return true;
  }

  bool unnamed() const {
    return fd >= 0 && name.empty();
  }

 private:
  std::string Self() const {
    return "/proc/self/fd/" + std::to_string(fd);
  }
};

int WriteAll(int fd, const char* data, size_t size) {
  while (size > 0) {
    const ssize_t written = write(fd, data, size);
    if (written < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    data += written;
    size -= static_cast<size_t>(written);
  }
  return 0;
}

/// Appends the whole of `from` to the open `out`.
int AppendFile(const std::string& from, int out) {
  const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
  if (in < 0) return errno;
  static char buffer[1 << 16];
  int error = 0;
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got < 0) {
      if (errno == EINTR) continue;
      error = errno;
      break;
    }
    if (got == 0) break;
    error = WriteAll(out, buffer, static_cast<size_t>(got));
    if (error) break;
  }
  close(in);
  return error;
}

/// How the whole work file takes the name of the copy.
enum class TakeName { kReplacing, kOnlyWhenFree };

/// Writes `from` (one or several files) into a work file, which takes the
/// name `to` once it is whole; `times_of` gives the mode and times, when set. With
/// TakeName::kOnlyWhenFree an entry that has the name `to` by then stays,
/// and the work file goes, with EEXIST.
int WriteThroughWorkFile(const std::vector<std::string>& from, const std::string& to,
                         const struct stat* times_of, TakeName take = TakeName::kReplacing) {
  host::NoteEntryChanging(to);
  ClearLeftWorkFiles(FolderOf(to));
  WorkFile work;
  if (const int error = work.Open(to)) return error;
  int error = 0;
  for (const std::string& file : from) {
    error = AppendFile(file, work.fd);
    if (error) break;
  }
  if (!error && times_of) {
    if (fchmod(work.fd, times_of->st_mode & 07777) != 0) error = errno;
    const struct timespec times[2] = {times_of->st_atim, times_of->st_mtim};
    if (!error && futimens(work.fd, times) != 0) error = errno;
  }
  if (!error && work.unnamed()) {
    // A name nobody has is taken by the whole file at once, with no hidden
    // name in between; linkat never replaces an entry.
    const int named = work.NameWhenFree(to);
    if (named == 0) {
      // A file whose last writes failed is no copy: its name goes again.
      if (close(work.fd) != 0) {
        const int closing = errno;
        unlink(to.c_str());
        return closing;
      }
      host::NoteEntryAdded(to);
      return 0;
    }
    if (named == EEXIST && take == TakeName::kOnlyWhenFree) {
      close(work.fd);
      return EEXIST;
    }
  }
  if (!error && !work.Name(to)) {
    // No name for the unnamed file (a /proc that will not link it): the
    // copy is made again in a named one.
    close(work.fd);
    g_unnamed_files = false;
    return WriteThroughWorkFile(from, to, times_of, take);
  }
  if (close(work.fd) != 0 && !error) error = errno;
  if (!error) {
    if (take == TakeName::kOnlyWhenFree) {
      error = RenameNoReplace(work.name, to);
    } else if (rename(work.name.c_str(), to.c_str()) != 0) {
      error = errno;
    }
  }
  if (error && !work.name.empty()) unlink(work.name.c_str());
  if (!error) host::NoteEntryAdded(to);
  return error;
}

int CopyTree(const std::string& from, const std::string& to) {
  struct stat info;
  if (lstat(from.c_str(), &info) != 0) return errno;
  if (S_ISLNK(info.st_mode)) {
    std::string target(static_cast<size_t>(info.st_size) + 1, '\0');
    const ssize_t length = readlink(from.c_str(), target.data(), target.size());
    if (length < 0) return errno;
    target.resize(static_cast<size_t>(length));
    return symlink(target.c_str(), to.c_str()) == 0 ? 0 : errno;
  }
  if (!S_ISDIR(info.st_mode)) return CopyFileKeepingTime(from, to);
  if (mkdir(to.c_str(), info.st_mode & 07777) != 0) return errno;
  DIR* folder = opendir(from.c_str());
  if (!folder) return errno;
  int error = 0;
  while (const dirent* entry = readdir(folder)) {
    const std::string name = entry->d_name;
    if (name == "." || name == "..") continue;
    error = CopyTree(from + "/" + name, to + "/" + name);
    if (error) break;
  }
  closedir(folder);
  if (error) return error;
  const struct timespec times[2] = {info.st_atim, info.st_mtim};
  return utimensat(AT_FDCWD, to.c_str(), times, 0) == 0 ? 0 : errno;
}

/// 0 when `path` can be removed from its folder as far as can be told
/// without removing it, else the errno its removal would give: a folder that
/// cannot be written (or lies on a read-only file system), a file or folder
/// marked immutable or append-only, a sticky folder of someone else's.
int RemovalRefused(const std::string& path) {
  const std::string folder = FolderOf(path);
  if (faccessat(AT_FDCWD, folder.c_str(), W_OK | X_OK, AT_EACCESS) != 0) return errno;
  struct stat file, parent;
  if (lstat(path.c_str(), &file) != 0) return errno;
  if (stat(folder.c_str(), &parent) != 0) return errno;
  const uid_t me = geteuid();
  if ((parent.st_mode & S_ISVTX) && me != 0 && file.st_uid != me && parent.st_uid != me) {
    return EPERM;
  }
#ifdef FS_IOC_GETFLAGS
  for (const std::string& entry : {path, folder}) {
    const int fd = open(entry.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) continue;  // a link, or not readable: the removal will tell
    int flags = 0;
    const bool marked =
        ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 && (flags & (FS_IMMUTABLE_FL | FS_APPEND_FL)) != 0;
    close(fd);
    if (marked) return EPERM;
  }
#endif
  return 0;
}

/// Moves the file (or link) `from` onto another file system. The copy takes
/// the name `to` only once it is whole, and only when no entry took that
/// name meanwhile (one there before the move is replaced, as a move does);
/// the source goes last. A source that cannot be removed is found before the
/// copy, so the destination is left as it was; should its removal still
/// fail, the copy and the source both stay.
int MoveFileAcross(const std::string& from, const std::string& to, const struct stat& info) {
  if (const int refused = RemovalRefused(from)) return refused;
  struct stat existing;
  const TakeName take =
      lstat(to.c_str(), &existing) == 0 ? TakeName::kReplacing : TakeName::kOnlyWhenFree;
  const int error =
      S_ISREG(info.st_mode) ? WriteThroughWorkFile({from}, to, &info, take) : CopyTree(from, to);
  if (error) return error;
  host::NoteEntryAdded(to);
  if (unlink(from.c_str()) != 0) return errno;
  host::NoteEntryRemoved(from);
  return 0;
}

}  // namespace

int CopyFileKeepingTime(const std::string& from, const std::string& to) {
  struct stat info;
  if (stat(from.c_str(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EISDIR;
  return WriteThroughWorkFile({from}, to, &info);
}

int ConcatenateFiles(const std::vector<std::string>& from, const std::string& to) {
  return WriteThroughWorkFile(from, to, nullptr);
}

int MoveEntry(const std::string& from, const std::string& to) {
  host::NoteEntryChanging(from);
  host::NoteEntryChanging(to);
  if (rename(from.c_str(), to.c_str()) == 0) {
    host::NoteEntryRemoved(from);
    host::NoteEntryAdded(to);
    return 0;
  }
  if (errno != EXDEV) return errno;
  struct stat info;
  if (lstat(from.c_str(), &info) != 0) return errno;
  if (S_ISDIR(info.st_mode)) {
    struct stat existing;
    if (lstat(to.c_str(), &existing) == 0) return EEXIST;
    const int error = CopyTree(from, to);
    host::ForgetFolderIndexes();
    if (error) {
      RemoveTree(to);
      return error;
    }
    return RemoveTree(from);
  }
  return MoveFileAcross(from, to, info);
}

int RenameNoReplace(const std::string& from, const std::string& to) {
  host::NoteEntryChanging(from);
  host::NoteEntryChanging(to);
#if defined(__linux__) && defined(RENAME_NOREPLACE)
  if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
    host::NoteEntryRemoved(from);
    host::NoteEntryAdded(to);
    return 0;
  }
  if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
  // link() never replaces; a folder has no second name, so it stays.
  if (link(from.c_str(), to.c_str()) != 0) return errno;
  if (unlink(from.c_str()) != 0) {
    const int error = errno;
    unlink(to.c_str());
    return error;
  }
  host::NoteEntryRemoved(from);
  host::NoteEntryAdded(to);
  return 0;
}

bool ReadWholeFile(const std::string& host, std::string* bytes) {
  std::ifstream in(host, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

int ReplaceWholeFile(const std::string& host, const std::string& bytes) {
  const std::string work = host + ".part";
  const int fd = open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) return errno;
  int error = 0;
  for (size_t done = 0; done < bytes.size() && !error;) {
    const ssize_t wrote = write(fd, bytes.data() + done, bytes.size() - done);
    if (wrote < 0 && errno != EINTR) error = errno;
    if (wrote > 0) done += static_cast<size_t>(wrote);
  }
  // The data reaches the disk before the name does: a machine that loses
  // power right after the rename finds the whole file, old or new, never a
  // part of one. The rename is not made durable on its own: what a batch
  // file changed beside the file (fonts copied, the record of the action)
  // is not either, so the old file after such a loss is the state the rest
  // of the disk is in.
  if (!error && fsync(fd) != 0) error = errno;
  if (close(fd) != 0 && !error) error = errno;
  if (!error && rename(work.c_str(), host.c_str()) != 0) error = errno;
  if (error) {
    unlink(work.c_str());
    return error;
  }
  return 0;
}

bool IsReadOnly(const std::string& host) {
  struct stat info;
  return lstat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode) && !(info.st_mode & S_IWUSR);
}

int SetReadOnly(const std::string& host, bool read_only) {
  struct stat info;
  if (stat(host.c_str(), &info) != 0) return errno;
  // Taking the attribute away gives the owner write permission alone;
  // others keep what they had.
  const mode_t mode =
      read_only ? info.st_mode & ~(S_IWUSR | S_IWGRP | S_IWOTH) : info.st_mode | S_IWUSR;
  return chmod(host.c_str(), mode & 07777) == 0 ? 0 : errno;
}

bool IsHostFolder(const std::string& host) {
  struct stat info;
  return stat(host.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string BaseName(const std::string& host) {
  return host.substr(host.rfind('/') + 1);
}

bool SameFile(const std::string& a, const std::string& b) {
  struct stat x, y;
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev == y.st_dev &&
         x.st_ino == y.st_ino;
}

}  // namespace glyphdesk::standin
