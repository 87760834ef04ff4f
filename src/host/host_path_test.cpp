#include "host/host_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace glyphdesk::host {
namespace {

namespace fs = std::filesystem;

class FolderIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("glyphdesk-index-" + std::to_string(getpid()));
    fs::create_directories(folder_);
    for (const char* name : {"Arial.TTF", "arial.ttf", "Simsun.ttc"}) Touch(name);
    WaitForQuietFolder(folder_);
    KeepFolderIndexes(true);
  }
  void TearDown() override {
    KeepFolderIndexes(false);
    fs::remove_all(folder_);
  }
  void Touch(const std::string& name) { std::ofstream(folder_ / name) << name; }
  std::string Find(std::string_view name) { return FindEntryIgnoringCase(folder_, name); }
  fs::path folder_;
};

TEST_F(FolderIndexTest, OneReadAnswersEveryNameInAnotherCase) {
  const size_t before = FolderReads();
  EXPECT_EQ(Find("ARIAL.TTF"), "Arial.TTF");  // the first in name order
  EXPECT_EQ(Find("arial.ttf"), "arial.ttf");  // the exact name wins
  EXPECT_EQ(Find("SIMSUN.TTC"), "Simsun.ttc");
  EXPECT_EQ(Find("missing.ttf"), "");
  EXPECT_EQ(FindEntriesIgnoringCase(folder_, "ARIAL.ttf"),
            (std::vector<std::string>{"Arial.TTF", "arial.ttf"}));
  EXPECT_EQ(FolderReads() - before, 1u);
}

TEST_F(FolderIndexTest, ChangesTheProcessTellsOfNeedNoNewRead) {
  EXPECT_EQ(Find("SIMSUN.TTC"), "Simsun.ttc");
  const size_t before = FolderReads();
  Touch("New.ttf");
  NoteEntryAdded((folder_ / "New.ttf").string());
  fs::remove(folder_ / "Simsun.ttc");
  NoteEntryRemoved((folder_ / "Simsun.ttc").string());
  EXPECT_EQ(Find("NEW.TTF"), "New.ttf");
  EXPECT_EQ(Find("SIMSUN.TTC"), "");
  EXPECT_EQ(FolderReads() - before, 0u);
}

TEST_F(FolderIndexTest, AChangeFromElsewhereIsSeen) {
  EXPECT_EQ(Find("NEW.TTF"), "");
  Touch("New.ttf");  // not told: the folder's times tell
  // Times a second apart, however coarse the file system's clock.
  struct stat info;
  ASSERT_EQ(stat(folder_.c_str(), &info), 0);
  const struct timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec + 1, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, folder_.c_str(), times, 0), 0);
  EXPECT_EQ(Find("NEW.TTF"), "New.ttf");
}

}  // namespace
}  // namespace glyphdesk::host
