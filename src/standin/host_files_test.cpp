#include "standin/host_files.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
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

  ASSERT_EQ(CopyFileKeepingTime(folder / "a.ttf", folder / "b.ttf"), 0);
  EXPECT_EQ(Read(folder / "b.ttf"), FontBytes());
  EXPECT_EQ(ModifiedTime(folder / "b.ttf").tv_sec, 1208203200);
  EXPECT_EQ(ModifiedTime(folder / "b.ttf").tv_nsec, 123456789);
  struct stat info = {};
  stat((folder / "b.ttf").c_str(), &info);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  // No work file is left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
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

}  // namespace
}  // namespace glyphdesk::standin
