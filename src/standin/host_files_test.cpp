#include "standin/host_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

namespace glyphdesk::standin {
namespace {

namespace fs = std::filesystem;

std::string Read(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

void SetTimes(const std::string& path, time_t seconds, long nanoseconds) {
  const struct timespec times[2] = {{seconds, nanoseconds}, {seconds, nanoseconds}};
  ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
}

struct timespec ModifiedTime(const std::string& path) {
  struct stat info = {};
  stat(path.c_str(), &info);
  return info.st_mtim;
}

/// A fresh folder under `base`, removed afterwards.
class Folder {
 public:
  explicit Folder(const fs::path& base)
      : path_(base /
              ("standin-files-" + std::to_string(getpid()) + "-" + std::to_string(++count_))) {
    fs::remove_all(path_);
    fs::create_directories(path_);
  }
  ~Folder() { fs::remove_all(path_); }
  std::string operator/(const std::string& name) const { return (path_ / name).string(); }
  const fs::path& path() const { return path_; }

 private:
  static inline int count_ = 0;
  fs::path path_;
};

/// Some bytes of every value, and more of them than one read takes.
std::string FontBytes() {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);
  return bytes;
}

TEST(CopyFileKeepingTime, CopiesTheBytesTheModeAndTheTime) {
  Folder folder(fs::temp_directory_path());
  Write(folder / "a.ttf", FontBytes());
  chmod((folder / "a.ttf").c_str(), 0640);
  SetTimes(folder / "a.ttf", 1208203200, 123456789);
  Write(folder / "b.ttf", "older and longer than nothing");

  // Onto a file that is there, and under a name nobody has.
  for (const char* name : {"b.ttf", "c.ttf"}) {
    SCOPED_TRACE(name);
    ASSERT_EQ(CopyFileKeepingTime(folder / "a.ttf", folder / name), 0);
    EXPECT_EQ(Read(folder / name), FontBytes());
    EXPECT_EQ(ModifiedTime(folder / name).tv_sec, 1208203200);
    EXPECT_EQ(ModifiedTime(folder / name).tv_nsec, 123456789);
    struct stat info = {};
    stat((folder / name).c_str(), &info);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
  }
  // No work file is left beside them.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 3);
}

TEST(CopyFileKeepingTime, AFailedCopyLeavesTheDestinationAlone) {
  Folder folder(fs::temp_directory_path());
  Write(folder / "old.ttf", "old");
  EXPECT_NE(CopyFileKeepingTime(folder / "missing.ttf", folder / "old.ttf"), 0);
  EXPECT_NE(CopyFileKeepingTime(folder.path().string(), folder / "old.ttf"), 0);  // a folder
  EXPECT_EQ(Read(folder / "old.ttf"), "old");
}

TEST(MoveEntry, ReplacesAnExistingFile) {
  Folder folder(fs::temp_directory_path());
  Write(folder / "a.ttf", "new");
  Write(folder / "b.ttf", "old");
  ASSERT_EQ(MoveEntry(folder / "a.ttf", folder / "b.ttf"), 0);
  EXPECT_EQ(Read(folder / "b.ttf"), "new");
  EXPECT_FALSE(fs::exists(folder / "a.ttf"));
}

/// /dev/shm is a memory file system on most Linux systems, so a move between
/// it and the temporary folder crosses file systems.
bool OnAnotherFileSystem(const fs::path& a, const fs::path& b) {
  struct stat x = {}, y = {};
  return stat(a.c_str(), &x) == 0 && stat(b.c_str(), &y) == 0 && x.st_dev != y.st_dev;
}

TEST(MoveEntry, AcrossFileSystemsKeepsTheFileWholeAndItsTime) {
  const fs::path shm = "/dev/shm";
  if (!OnAnotherFileSystem(shm, fs::temp_directory_path())) {
    GTEST_SKIP() << "needs /dev/shm on another file system than " << fs::temp_directory_path();
  }
  Folder here(fs::temp_directory_path());
  Folder there(shm);
  Write(here / "My Font.ttf", FontBytes());
  SetTimes(here / "My Font.ttf", 1208203200, 500);
  ASSERT_EQ(MoveEntry(here / "My Font.ttf", there / "My Font.ttf"), 0);
  EXPECT_FALSE(fs::exists(here / "My Font.ttf"));
  EXPECT_EQ(Read(there / "My Font.ttf"), FontBytes());
  EXPECT_EQ(ModifiedTime(there / "My Font.ttf").tv_sec, 1208203200);

  // And a folder, with what is in it.
  fs::create_directories(here.path() / "Fonts" / "Inner");
  Write(here / "Fonts/Inner/x.ttf", "x");
  SetTimes(here / "Fonts/Inner/x.ttf", 1000000000, 0);
  ASSERT_EQ(MoveEntry(here / "Fonts", there / "Fonts"), 0);
  EXPECT_FALSE(fs::exists(here / "Fonts"));
  EXPECT_EQ(Read(there / "Fonts/Inner/x.ttf"), "x");
  EXPECT_EQ(ModifiedTime(there / "Fonts/Inner/x.ttf").tv_sec, 1000000000);
}

TEST(RemoveTree, RemovesLinksButNotWhatTheyPointAt) {
  Folder folder(fs::temp_directory_path());
  fs::create_directories(folder.path() / "keep");
  Write(folder / "keep/font.ttf", "x");
  fs::create_directories(folder.path() / "gone" / "deeper");
  fs::create_directory_symlink(folder.path() / "keep", folder.path() / "gone" / "link");
  ASSERT_EQ(RemoveTree(folder / "gone"), 0);
  EXPECT_FALSE(fs::exists(folder / "gone"));
  EXPECT_EQ(Read(folder / "keep/font.ttf"), "x");
}

TEST(RemoveTree, ALinkToAFolderIsRemovedAsALink) {
  Folder folder(fs::temp_directory_path());
  fs::create_directories(folder.path() / "keep");
  Write(folder / "keep/font.ttf", "x");
  fs::create_directory_symlink(folder.path() / "keep", folder.path() / "link");
  ASSERT_EQ(RemoveTree(folder / "link"), 0);
  EXPECT_FALSE(fs::is_symlink(folder.path() / "link"));
  EXPECT_EQ(Read(folder / "keep/font.ttf"), "x");
}

TEST(RemoveTree, GoesOnPastWhatCannotBeRemovedAndKeepsItsFolders) {
  Folder folder(fs::temp_directory_path());
  fs::create_directories(folder.path() / "gone" / "locked");
  Write(folder / "gone/locked/kept.ttf", "k");
  Write(folder / "gone/a.ttf", "a");
  Write(folder / "gone/z.ttf", "z");
  // A folder's mode stops no one with root's rights: the removal then runs
  // in a child process as an ordinary user, who owns the files.
  const bool as_root = geteuid() == 0;
  if (as_root) {
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
      ASSERT_EQ(lchown(entry.path().c_str(), 65534, 65534), 0);
    }
    ASSERT_EQ(chown(folder.path().c_str(), 65534, 65534), 0);
  }
  chmod((folder / "gone/locked").c_str(), 0555);
  int error = -1;
  if (!as_root) {
    error = RemoveTree(folder / "gone");
  } else {
    const pid_t child = fork();
    if (child == 0) {
      if (setgid(65534) != 0 || setuid(65534) != 0) _exit(255);
      _exit(RemoveTree(folder / "gone"));
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    error = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  EXPECT_EQ(error, EACCES);
  chmod((folder / "gone/locked").c_str(), 0755);
  EXPECT_EQ(Read(folder / "gone/locked/kept.ttf"), "k");
  EXPECT_FALSE(fs::exists(folder / "gone/a.ttf"));
  EXPECT_FALSE(fs::exists(folder / "gone/z.ttf"));
}

#ifdef __linux__
/// Runs `body` in a child process with a mount namespace of its own (a user
/// namespace too when not root), so that it may mount. The child's exit code:
/// 0 passed, 77 no namespace to be had, anything else the failed check.
int InMountNamespace(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
    if (uid != 0) {
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    // Mounts made here stay here.
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    _exit(body());
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST(RemoveTree, NeverGoesIntoAMountOrThroughALinkInside) {
  Folder folder(fs::temp_directory_path());
  const fs::path outside = folder.path() / "outside";
  const fs::path gone = folder.path() / "gone";
  fs::create_directories(outside / "shared");
  Write(folder / "outside/font.ttf", "outside");
  Write(folder / "outside/shared/bound.ttf", "bound");
  fs::create_directories(gone / "DFonts" / "memory");
  fs::create_directories(gone / "DFonts" / "bound");
  Write(folder / "gone/DFonts/a.ttf", "a");
  fs::create_directory_symlink(outside, gone / "DFonts" / "to folder");
  fs::create_symlink(outside / "font.ttf", gone / "to file.ttf");

  const int result = InMountNamespace([&] {
    if (mount("none", (gone / "DFonts" / "memory").c_str(), "tmpfs", 0, nullptr) != 0) return 77;
    if (mount((outside / "shared").c_str(), (gone / "DFonts" / "bound").c_str(), nullptr, MS_BIND,
              nullptr) != 0) {
      return 77;
    }
    Write(folder / "gone/DFonts/memory/in memory.ttf", "m");
    if (RemoveTree(gone.string()) != EBUSY) return 1;
    if (Read(folder / "gone/DFonts/memory/in memory.ttf") != "m") return 2;
    if (Read(folder / "outside/shared/bound.ttf") != "bound") return 3;
    // The folders that hold the mounts stay; all else is gone.
    if (fs::exists(gone / "DFonts" / "a.ttf") || fs::is_symlink(gone / "DFonts" / "to folder") ||
        fs::is_symlink(gone / "to file.ttf")) {
      return 4;
    }
    return 0;
  });
  if (result == 77) GTEST_SKIP() << "no mount namespace to be had here";
  EXPECT_EQ(result, 0);
  // What the links and the bind mount lead to is untouched.
  EXPECT_EQ(Read(folder / "outside/font.ttf"), "outside");
  EXPECT_EQ(Read(folder / "outside/shared/bound.ttf"), "bound");
}
#endif

}  // namespace
}  // namespace glyphdesk::standin
