#include "host/host_path.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <clocale>
#include <cstdlib>
#include <cwctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "host/case_fold.h"
#include "host/file_clock.h"
#include "host/gbk.h"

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

TEST_F(FolderIndexTest, NamesMatchInEveryCaseWindowsFolds) {
  for (const char* name : {"ＡＢ.ttf", "Αβ.ttf", "ЖЁ.ttf", "ā.ttf"}) Touch(name);
  for (const bool keep : {true, false}) {
    KeepFolderIndexes(keep);
    EXPECT_EQ(Find("ａｂ.TTF"), "ＡＢ.ttf") << keep;
    EXPECT_EQ(Find("αΒ.ttf"), "Αβ.ttf") << keep;
    EXPECT_EQ(Find("жё.ttf"), "ЖЁ.ttf") << keep;
    // The capital of ā has no GBK form: no name the tool writes is another
    // spelling of it.
    EXPECT_EQ(Find("Ā.ttf"), "") << keep;
    EXPECT_EQ(Find("AB.ttf"), "") << keep;
  }
}

// Every GBK character folds on the host as in GBK: the two tables agree.
TEST(CaseFoldTest, TheHostFoldIsTheGbkFold) {
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int second = 0x40; second <= 0xFE; ++second) {
      const std::string gbk_char{static_cast<char>(lead), static_cast<char>(second)};
      const std::string utf8 = GbkToUtf8(gbk_char);
      if (utf8.find("\xEF\xBF\xBD") != std::string::npos) continue;  // no character
      EXPECT_EQ(FoldedName(utf8), GbkToUtf8(gbk::FoldCase(gbk_char))) << utf8;
    }
  }
  EXPECT_EQ(FoldedName("ABC\xFF\xD0"), "abc\xFF\xD0") << "bytes that are not UTF-8 stay";
}

// The table of case pairs holds every pair GBK has: two GBK characters fold
// alike exactly when Unicode gives them one capital (the C library's
// towupper in a UTF-8 locale), as the upcase table of NTFS does.
TEST(CaseFoldTest, GbkCharactersFoldTogetherExactlyWhenTheirCapitalIsOne) {
  const char* const before = std::setlocale(LC_CTYPE, nullptr);
  const std::string saved = before == nullptr ? "C" : before;
  ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  std::map<std::wint_t, std::string> fold_of_capital;
  std::map<std::string, std::wint_t> capital_of_fold;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int second = 0x40; second <= 0xFE; ++second) {
      const std::string gbk_char{static_cast<char>(lead), static_cast<char>(second)};
      std::wstring wide(4, L'\0');
      const std::string utf8 = GbkToUtf8(gbk_char);
      const size_t units = std::mbstowcs(wide.data(), utf8.c_str(), wide.size());
      if (utf8.find("\xEF\xBF\xBD") != std::string::npos || units != 1) continue;
      const std::wint_t capital = std::towupper(static_cast<std::wint_t>(wide[0]));
      const std::string fold = gbk::FoldCase(gbk_char);
      const auto [by_capital, new_capital] = fold_of_capital.emplace(capital, fold);
      const auto [by_fold, new_fold] = capital_of_fold.emplace(fold, capital);
      EXPECT_EQ(by_capital->second, fold) << utf8 << " has another capital's fold";
      EXPECT_EQ(by_fold->second, capital) << utf8 << " folds with a character of another capital";
    }
  }
  std::setlocale(LC_CTYPE, saved.c_str());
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

// A read in the clock tick of a change this process was not told of is not
// kept: a second change in that tick would leave the folder's times as they
// are. Whether this process changed the folder a tick before does not count.
TEST_F(FolderIndexTest, AChangeFromElsewhereInTheTickOfTheReadIsSeen) {
  for (const bool own_change_before : {false, true}) {
    SCOPED_TRACE(own_change_before);
    const std::string tag = own_change_before ? "Own" : "None";
    if (own_change_before) {
      Touch(tag + "0.ttf");
      NoteEntryAdded((folder_ / (tag + "0.ttf")).string());
      WaitForQuietFolder(folder_);
    }
    Touch(tag + "1.ttf");  // neither told
    EXPECT_EQ(Find(tag + "1.TTF"), tag + "1.ttf");
    Touch(tag + "2.ttf");
    EXPECT_EQ(Find(tag + "2.TTF"), tag + "2.ttf");
    WaitForQuietFolder(folder_);
    ForgetFolderIndexes();
  }
}

// A folder this process changes again and again, looked in between the
// changes, as a batch of moves does: its own changes in the tick of a read
// keep the index, and it is read once.
TEST_F(FolderIndexTest, OwnChangesInTheTickOfTheReadNeedNoNewRead) {
  const size_t before = FolderReads();
  for (int i = 0; i < 50; ++i) {
    const std::string name = "Font" + std::to_string(i) + ".ttf";
    Touch(name);
    NoteEntryAdded((folder_ / name).string());
    EXPECT_EQ(Find("FONT" + std::to_string(i) + ".TTF"), name);
    EXPECT_EQ(Find("MISSING.TTF"), "");
  }
  EXPECT_EQ(FolderReads() - before, 1u);
}

TEST_F(FolderIndexTest, NamesByTheStartOfTheirFoldedForm) {
  using Names = std::vector<std::string>;
  const auto starting = [&](std::string_view prefix) {
    return FindEntriesStartingWith(folder_, prefix);
  };
  for (const bool kept : {true, false}) {
    KeepFolderIndexes(kept);
    EXPECT_EQ(starting("ari"), (Names{"Arial.TTF", "arial.ttf"})) << kept;
    EXPECT_EQ(starting(""), (Names{"Arial.TTF", "arial.ttf", "Simsun.ttc"})) << kept;
    EXPECT_EQ(starting("simsun.ttc"), Names{"Simsun.ttc"}) << kept;
    EXPECT_EQ(starting("simsun.ttcx"), Names{}) << kept;
  }
  // This process's own changes count as much as what was read.
  KeepFolderIndexes(true);
  EXPECT_EQ(starting("s"), Names{"Simsun.ttc"});
  const size_t before = FolderReads();
  Touch("SimHei.ttf");
  NoteEntryAdded((folder_ / "SimHei.ttf").string());
  fs::remove(folder_ / "Simsun.ttc");
  NoteEntryRemoved((folder_ / "Simsun.ttc").string());
  fs::remove(folder_ / "arial.ttf");
  NoteEntryRemoved((folder_ / "arial.ttf").string());
  EXPECT_EQ(starting("s"), Names{"SimHei.ttf"});
  EXPECT_EQ(starting(""), (Names{"Arial.TTF", "SimHei.ttf"}));
  EXPECT_EQ(FolderReads() - before, 0u);
}

TEST_F(FolderIndexTest, NamesReadForAListingServeAsTheIndex) {
  const std::vector<std::string> names = {".", "..", "Simsun.ttc", "arial.ttf", "Arial.TTF"};
  FolderReadStart start = BeginFolderRead(folder_);
  NoteFolderRead(folder_, start, names);
  const size_t before = FolderReads();
  EXPECT_EQ(Find("ARIAL.TTF"), "Arial.TTF");
  EXPECT_EQ(Find("SIMSUN.TTC"), "Simsun.ttc");
  EXPECT_EQ(FolderReads() - before, 0u);
  // Names read while the folder changed are not taken.
  ForgetFolderIndexes();
  start = BeginFolderRead(folder_);
  Touch("New.ttf");
  NoteFolderRead(folder_, start, names);
  EXPECT_EQ(Find("NEW.TTF"), "New.ttf");
  EXPECT_EQ(FolderReads() - before, 1u);
}

/// A big folder whose index is saved between runs of a process: each run is
/// this process forgetting what it held.
class SavedIndexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() / ("glyphdesk-saved-" + std::to_string(getpid()));
    fs::remove_all(root_);
    folder_ = root_ / "fonts";
    saved_ = root_ / "saved";
    fs::create_directories(folder_);
    for (int i = 0; i < 1100; ++i) Touch("Font" + std::to_string(i) + ".ttf");
    WaitForQuietFolder(folder_);
  }
  void TearDown() override {
    KeepFolderIndexes(false);
    fs::remove_all(root_);
  }
  void Touch(const std::string& name) { std::ofstream(folder_ / name) << name; }
  /// Starts a new run: nothing held from before.
  void NewRun() {
    KeepFolderIndexes(false);
    KeepFolderIndexes(true, saved_);
  }
  std::string Find(std::string_view name) { return FindEntryIgnoringCase(folder_, name); }
  /// The one saved index file.
  fs::path SavedFile() {
    for (const auto& entry : fs::directory_iterator(saved_)) return entry.path();
    return {};
  }

  fs::path root_, folder_, saved_;
};

TEST_F(SavedIndexTest, ALaterRunTakesTheSavedIndexWithThisRunsChanges) {
  NewRun();
  EXPECT_EQ(Find("FONT7.TTF"), "Font7.ttf");
  fs::rename(folder_ / "Font8.ttf", folder_ / "Moved.ttf");
  NoteEntryRemoved((folder_ / "Font8.ttf").string());
  NoteEntryAdded((folder_ / "Moved.ttf").string());
  SaveFolderIndexes();

  NewRun();
  const size_t before = FolderReads();
  EXPECT_EQ(Find("FONT7.TTF"), "Font7.ttf");
  EXPECT_EQ(Find("MOVED.TTF"), "Moved.ttf");
  EXPECT_EQ(Find("FONT8.TTF"), "");
  EXPECT_EQ(Find("FONT1099.TTF"), "Font1099.ttf");
  EXPECT_EQ(FolderReads() - before, 0u);
}

TEST_F(SavedIndexTest, AFolderChangedSinceOrADamagedFileIsReadAgain) {
  NewRun();
  EXPECT_EQ(Find("FONT7.TTF"), "Font7.ttf");
  SaveFolderIndexes();
  Touch("New.ttf");  // another program's change
  // Its modification time set back: a change whatever the clock's grain.
  struct stat info;
  ASSERT_EQ(stat(folder_.c_str(), &info), 0);
  const struct timespec times[2] = {info.st_atim, {info.st_mtim.tv_sec - 10, 1}};
  ASSERT_EQ(utimensat(AT_FDCWD, folder_.c_str(), times, 0), 0);
  NewRun();
  size_t before = FolderReads();
  EXPECT_EQ(Find("NEW.TTF"), "New.ttf");
  EXPECT_EQ(FolderReads() - before, 1u);

  WaitForQuietFolder(folder_);
  NewRun();
  EXPECT_EQ(Find("NEW.TTF"), "New.ttf");
  SaveFolderIndexes();
  const fs::path saved = SavedFile();
  ASSERT_FALSE(saved.empty());
  fs::resize_file(saved, fs::file_size(saved) / 2);
  NewRun();
  before = FolderReads();
  EXPECT_EQ(Find("FONT7.TTF"), "Font7.ttf");
  EXPECT_EQ(FolderReads() - before, 1u);
}

TEST_F(SavedIndexTest, AListingOfTheFolderAsItWasIndexedMakesNoIndexAgain) {
  NewRun();
  EXPECT_EQ(Find("FONT7.TTF"), "Font7.ttf");
  // Held by this run: the names a listing reads are not wanted.
  EXPECT_FALSE(BeginFolderRead(folder_).valid);
  SaveFolderIndexes();
  const fs::path saved = SavedFile();
  ASSERT_FALSE(saved.empty());
  struct stat first;
  ASSERT_EQ(stat(saved.c_str(), &first), 0);

  // Saved by an earlier run: the listing neither makes one nor saves it.
  NewRun();
  EXPECT_FALSE(BeginFolderRead(folder_).valid);
  SaveFolderIndexes();
  struct stat again;
  ASSERT_EQ(stat(saved.c_str(), &again), 0);
  EXPECT_EQ(again.st_ino, first.st_ino);  // a save writes a new file
  const size_t before = FolderReads();
  EXPECT_EQ(Find("FONT1099.TTF"), "Font1099.ttf");
  EXPECT_EQ(FolderReads() - before, 0u);

  // Changed since by another program: its names are wanted again.
  Touch("New.ttf");
  WaitForQuietFolder(folder_);
  NewRun();
  const FolderReadStart start = BeginFolderRead(folder_);
  EXPECT_TRUE(start.valid);
}

TEST_F(SavedIndexTest, ASmallFolderIsNotSaved) {
  KeepFolderIndexes(true, saved_);
  fs::create_directories(root_ / "small");
  std::ofstream(root_ / "small" / "A.ttf") << "a";
  WaitForQuietFolder(root_ / "small");
  EXPECT_EQ(FindEntryIgnoringCase(root_ / "small", "a.TTF"), "A.ttf");
  SaveFolderIndexes();
  EXPECT_FALSE(fs::exists(saved_));
}

}  // namespace
}  // namespace glyphdesk::host
