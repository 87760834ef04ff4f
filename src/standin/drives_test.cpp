#include "standin/drives.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "host/host_path.h"
#include "standin/host_files.h"
#include "standin/text.h"

namespace glyphdesk::standin {
namespace {

namespace fs = std::filesystem;

class DrivesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("standin-drives-" + std::to_string(getpid()) + "-" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(root_);
    drive_c_ = (root_ / "drive_c").string();
    fonts_ = (root_ / "desktop fonts").string();
    fs::create_directories(root_ / "drive_c" / "Windows" / "Fonts");
    fs::create_directories(root_ / "drive_c" / "Users" / "Ann" / "Application Data");
    fs::create_directories(fonts_);
    Touch("drive_c/Windows/Fonts/arial.ttf");
    Touch(
        "drive_c/Windows/Fonts/\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91.ttf");  // 微软雅黑
    Touch("drive_c/Windows/Fonts/\xF0\x9F\x98\x80.ttf");  // an emoji: no GBK form
    Touch("drive_c/Windows/Fonts/a:b.ttf");               // ":" is no Windows name
    Touch("desktop fonts/Mine.otf");
  }
  void TearDown() override { fs::remove_all(root_); }

  void Touch(const std::string& relative) { std::ofstream((root_ / relative).string()) << "x"; }
  std::string Host(const std::string& relative) const { return (root_ / relative).string(); }

  fs::path root_;
  std::string drive_c_;
  std::string fonts_;
};

TEST_F(DrivesTest, ResolvesEveryComponentWithoutRegardToCase) {
  Drives drives(drive_c_, "");
  const Resolved file = drives.Resolve("c:\\WINDOWS\\fonts\\ARIAL.TTF");
  ASSERT_EQ(file.error, Resolved::Error::kNone);
  EXPECT_TRUE(file.exists);
  EXPECT_FALSE(file.is_folder);
  EXPECT_EQ(file.host, Host("drive_c/Windows/Fonts/arial.ttf"));
  EXPECT_EQ(file.Windows(), "C:\\Windows\\Fonts\\arial.ttf");  // as spelled on disk
}

TEST_F(DrivesTest, ConvertsGbkNamesToTheHostsUtf8) {
  Drives drives(drive_c_, "");
  const Resolved file = drives.Resolve(Gbk("C:\\Windows\\Fonts\\微软雅黑.TTF"));
  EXPECT_TRUE(file.exists);
  EXPECT_EQ(file.host,
            Host("drive_c/Windows/Fonts/\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91.ttf"));
}

TEST_F(DrivesTest, ANameThatCannotBeRepresentedMatchesNothing) {
  Drives drives(drive_c_, "");
  // Both host names show as "?.ttf" and "a?b.ttf"; neither shown name, nor
  // any other, may reach them.
  EXPECT_EQ(DisplayName("\xF0\x9F\x98\x80.ttf"), "?.ttf");
  EXPECT_EQ(DisplayName("a:b.ttf"), "a?b.ttf");
  for (const std::string name : {"?.ttf", "a?b.ttf", "a:b.ttf", "*.ttf"}) {
    const Resolved file = drives.Resolve("C:\\Windows\\Fonts\\" + name);
    EXPECT_FALSE(file.exists) << name;
    EXPECT_FALSE(file.creatable) << name;
  }
  // Bytes that are not GBK do not come back the same from the host's UTF-8.
  EXPECT_FALSE(drives.Resolve("C:\\Windows\\Fonts\\\xFF\xFF.ttf").creatable);
  EXPECT_EQ(HostName("\xB0\x5C.ttf"), "\xE7\x99\xA8.ttf");  // 癨: its second byte is "\"
}

TEST_F(DrivesTest, PathsAreRelativeToTheCurrentDirectoryOfTheirDrive) {
  Drives drives(drive_c_, "");
  drives.SetCwd(drives.Resolve("C:\\Users\\Ann").AsLocation());
  drives.SetCurrent('Z');
  drives.SetCwd(drives.Resolve(root_.string()).AsLocation());
  EXPECT_EQ(drives.Resolve("c:application data").host, Host("drive_c/Users/Ann/Application Data"));
  EXPECT_EQ(drives.Resolve("drive_c\\users").host, Host("drive_c/Users"));
  EXPECT_EQ(drives.Resolve("C:..\\..\\..\\..\\Windows").host, Host("drive_c/Windows"));
  EXPECT_EQ(drives.Resolve("\\").host, "/");
  drives.SetCurrent('C');
  EXPECT_EQ(drives.Resolve("\\Users").host, Host("drive_c/Users"));  // the current drive's root
  EXPECT_EQ(drives.Resolve(root_.string() + "/drive_c").host, drive_c_);  // a host path
  EXPECT_EQ(drives.Resolve("C:/Users").host, Host("drive_c/Users"));
  const Resolved dot = drives.Resolve("c:.");
  EXPECT_TRUE(dot.leaf.empty());
  EXPECT_EQ(dot.Windows(), "C:\\Users\\Ann");
}

TEST_F(DrivesTest, TellsAMissingFolderFromAMissingFile) {
  Drives drives(drive_c_, "");
  const Resolved missing_file = drives.Resolve("C:\\Windows\\Fonts\\New Font.TTF");
  EXPECT_EQ(missing_file.error, Resolved::Error::kNone);
  EXPECT_FALSE(missing_file.exists);
  EXPECT_TRUE(missing_file.creatable);
  EXPECT_EQ(missing_file.host, Host("drive_c/Windows/Fonts/New Font.TTF"));  // the case given
  EXPECT_EQ(drives.Resolve("C:\\Nowhere\\x.ttf").error, Resolved::Error::kPathNotFound);
  EXPECT_EQ(drives.Resolve("C:\\Windows\\Fonts\\arial.ttf\\x").error,
            Resolved::Error::kPathNotFound);
  EXPECT_EQ(drives.Resolve("D:\\x").error, Resolved::Error::kNoDrive);
}

TEST_F(DrivesTest, CreatesMissingFoldersUnderTheNamesGiven) {
  Drives drives(drive_c_, "");
  const Resolved made = drives.Resolve("C:\\users\\ann\\APPLICATION DATA\\Morvex\\GlyphDesk", true);
  EXPECT_EQ(made.error, Resolved::Error::kNone);
  EXPECT_TRUE(fs::is_directory(Host("drive_c/Users/Ann/Application Data/Morvex")));
  EXPECT_FALSE(made.exists);  // the last one is the caller's to make
  EXPECT_EQ(made.host, Host("drive_c/Users/Ann/Application Data/Morvex/GlyphDesk"));
}

TEST_F(DrivesTest, AnExactNameWinsOverOthersOfAnotherCase) {
  Touch("drive_c/Windows/Fonts/ARIAL.TTF");
  Touch("drive_c/Windows/Fonts/Arial.ttf");
  Drives drives(drive_c_, "");
  EXPECT_EQ(drives.Resolve("C:\\Windows\\Fonts\\Arial.ttf").host,
            Host("drive_c/Windows/Fonts/Arial.ttf"));
  EXPECT_EQ(drives.Resolve("C:\\Windows\\Fonts\\arial.TTF").host,
            Host("drive_c/Windows/Fonts/ARIAL.TTF"));  // else the first in name order
}

TEST_F(DrivesTest, TheFontsFolderCanStandForAnotherHostFolder) {
  Drives drives(drive_c_, fonts_);
  EXPECT_EQ(drives.Resolve("C:\\windows\\FONTS\\mine.otf").host, Host("desktop fonts/Mine.otf"));
  EXPECT_FALSE(drives.Resolve("C:\\Windows\\Fonts\\arial.ttf").exists);
  EXPECT_EQ(drives.FromHost(fonts_).Windows(), "C:\\Windows\\Fonts");
  drives.SetCwd(drives.FromHost(fonts_));
  EXPECT_EQ(drives.Resolve("..").host, Host("drive_c/Windows"));
}

TEST_F(DrivesTest, AMissingFontsFolderOfTheDesktopsIsNeverTakenForAnother) {
  fs::remove_all(fonts_);
  Drives drives(drive_c_, fonts_);
  for (const char* path :
       {"C:\\Windows\\fonts", "c:\\windows\\FONTS\\arial.ttf", "C:\\Windows\\Fonts\\New\\x.ttf"}) {
    SCOPED_TRACE(path);
    EXPECT_EQ(drives.Resolve(path).error, Resolved::Error::kPathNotFound);
    EXPECT_EQ(drives.Resolve(path, true).error, Resolved::Error::kPathNotFound);
  }
  EXPECT_FALSE(fs::exists(fonts_));
  EXPECT_FALSE(fs::exists(Host("drive_c/Windows/Fonts/New")));
}

TEST_F(DrivesTest, MapsHostFoldersToDrives) {
  Drives drives(drive_c_, "");
  EXPECT_EQ(drives.FromHost(drive_c_).Windows(), "C:\\");
  EXPECT_EQ(drives.FromHost(Host("drive_c/Users/Ann/Application Data")).Windows(),
            "C:\\Users\\Ann\\Application Data");
  EXPECT_EQ(drives.FromHost("/").Windows(), "Z:\\");
  EXPECT_EQ(drives.FromHost("/usr/share").Windows(), "Z:\\usr\\share");
  EXPECT_EQ(drives.FromHost(drive_c_ + "x").drive, 'Z');  // a neighbour is not inside
}

// Folders found within one interpreter process are kept, as the stand-in
// keeps them while it runs a batch.
class KnownFoldersTest : public DrivesTest {
 protected:
  void SetUp() override {
    DrivesTest::SetUp();
    host::KeepFolderIndexes(true);
  }
  void TearDown() override {
    host::KeepFolderIndexes(false);
    DrivesTest::TearDown();
  }
};

TEST_F(KnownFoldersTest, ManyLinesInOneFolderLookUpItsFoldersOnce) {
  Drives drives(drive_c_, fonts_);
  constexpr size_t kLines = 500;
  for (size_t i = 0; i < kLines; ++i) {
    const std::string n = std::to_string(i);
    EXPECT_TRUE(drives.Resolve("C:\\Users\\Ann\\Application Data\\f" + n + ".ttf").creatable);
    EXPECT_TRUE(drives.Resolve("C:\\Windows\\Fonts\\g" + n + ".ttf").creatable);
  }
  // Users, Ann, Application Data, Windows and Fonts once each, then one
  // probe for the name each line asks about.
  EXPECT_EQ(drives.Probes(), 5 + 2 * kLines);
}

TEST_F(KnownFoldersTest, AFolderChangedWithinTheProcessIsSeenAtOnce) {
  const std::string ann = Host("drive_c/Users/Ann");
  const std::string data = ann + "/Application Data";
  struct Case {
    const char* what;
    std::function<void()> change;
    const char* path;  // what then resolves
    Resolved::Error error;
    bool exists;
  };
  const std::vector<Case> cases = {
      {"folder renamed", [&] { ASSERT_EQ(RenameNoReplace(data, ann + "/Old"), 0); },
       "C:\\Users\\Ann\\Application Data\\a.ttf", Resolved::Error::kPathNotFound, false},
      {"parent renamed", [&] { ASSERT_EQ(MoveEntry(ann, Host("drive_c/Users/Bo")), 0); },
       "C:\\Users\\Ann\\Application Data\\a.ttf", Resolved::Error::kPathNotFound, false},
      {"folder removed", [&] { ASSERT_EQ(RemoveTree(data), 0); },
       "C:\\Users\\Ann\\Application Data\\a.ttf", Resolved::Error::kPathNotFound, false},
      {"folder removed and made again with a file",
       [&] {
         ASSERT_EQ(RemoveTree(data), 0);
         host::NoteEntryChanging(data);
         ASSERT_EQ(mkdir(data.c_str(), 0777), 0);
         host::NoteEntryAdded(data);
         Touch("drive_c/Users/Ann/Application Data/a.ttf");
       },
       "C:\\Users\\Ann\\Application Data\\a.ttf", Resolved::Error::kNone, true},
      // "application data" found the folder ignoring case; a file of that
      // very name now comes first.
      {"file of the exact name made beside it",
       [&] {
         const std::string file = ann + "/application data";
         host::NoteEntryChanging(file);
         Touch("drive_c/Users/Ann/application data");
         host::NoteEntryAdded(file);
       },
       "C:\\Users\\Ann\\application data\\a.ttf", Resolved::Error::kPathNotFound, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(root_);
    host::ForgetFolderIndexes();
    SetUp();
    Drives drives(drive_c_, fonts_);
    Touch("drive_c/Users/Ann/Application Data/a.ttf");
    ASSERT_TRUE(drives.Resolve("C:\\Users\\Ann\\Application Data\\a.ttf").exists);
    ASSERT_TRUE(drives.Resolve("C:\\Users\\Ann\\application data\\a.ttf").exists);
    c.change();
    const Resolved after = drives.Resolve(c.path);
    EXPECT_EQ(after.error, c.error);
    EXPECT_EQ(after.exists, c.exists);
  }
}

}  // namespace
}  // namespace glyphdesk::standin
