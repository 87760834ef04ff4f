#include "inventory/presence_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "common/state.h"
#include "inventory/listing_fixture.h"
#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

namespace fs = std::filesystem;
using testing::DirLine;
using testing::FileLine;
using testing::Listing;

/// Acts out "Dir >Path.Txt" by listing the current directory (the
/// redirection makes Path.Txt before the listing is taken) and "del" by
/// deleting.
struct FakeDir {
  FakeDir() {
    launcher.act = [](const std::string& batch) {
      std::istringstream lines(batch);
      for (std::string line; std::getline(lines, line);) {
        if (line.ends_with('\r')) line.pop_back();
        if (line == "Dir >Path.Txt") {
          std::ofstream("Path.Txt");
          std::vector<std::string> entries = {DirLine("2008-04-14", "."),
                                              DirLine("2008-04-14", "..")};
          for (const auto& entry : fs::directory_iterator(".")) {
            const std::string name = entry.path().filename().string();
            entries.push_back(entry.is_directory()
                                  ? DirLine("2008-04-14", name)
                                  : FileLine("2008-04-14", name, fs::file_size(entry.path())));
          }
          const std::string text = Listing(entries);
          std::ofstream("Path.Txt", std::ios::binary) << text;
        } else if (line.starts_with("del ")) {
          fs::remove(line.substr(4));
        }
      }
    };
  }
  testing::RecordingLauncher launcher;
};

struct PresenceCheckTest : ::testing::Test {
  void SetUp() override { state::ResetForTest(); }
  testing::TempDir dir;
  testing::TestScreen screen;
};

TEST_F(PresenceCheckTest, OnlyAFileOfTheWholeNameInAnyLetterCaseIsFound) {
  ASSERT_EQ(DirLine("2008-04-14", "x").substr(21, 5), "<DIR>");
  struct Case {
    std::vector<std::string> files, folders;
    const char* name;
    bool found;
  } cases[] = {
      {{"Tmp.txt"}, {}, "Tmp.txt", true},
      {{"TMP.TXT"}, {}, "Tmp.txt", true},
      {{"tmp.TXT"}, {}, "Tmp.txt", true},
      {{"a.ttf", "Tmp.txt", "z.ttf"}, {"Fonts"}, "Tmp.txt", true},
      {{}, {"Tmp.txt"}, "Tmp.txt", false},
      {{"Tmp.txt.bak", "xTmp.txt"}, {}, "Tmp.txt", false},
      {{"My Tmp.txt"}, {}, "My Tmp.txt", true},
      {{}, {}, "Tmp.txt", false},
      {{}, {}, "Path.Txt", true},  // the listing names its own work file
  };
  for (const Case& c : cases) {
    testing::TempDir folder;
    for (const std::string& file : c.files) folder.Write(file, "0123456789");
    for (const std::string& name : c.folders) fs::create_directory(name);
    FakeDir fake;
    EXPECT_EQ(FileIsPresent(c.name), c.found) << c.name << " among " << c.files.size() << " files";
    EXPECT_FALSE(folder.Exists("Path.Txt"));
    EXPECT_EQ(fake.launcher.Commands(),
              (std::vector<std::string>{"Dir >Path.Txt", "del Path.Txt"}));
  }
}

TEST_F(PresenceCheckTest, TheScreenIsClearAfterTheCheck) {
  FakeDir fake;
  Con().Write("startup");
  FileIsPresent("Tmp.txt");
  EXPECT_EQ(screen.device().Text(), "");
  EXPECT_EQ(screen.Cursor(), std::make_pair(1, 1));
}

TEST(ListingNamesFileTest, ReadsTheListingByItsFields) {
  testing::TempDir dir;
  const std::string entry = FileLine("2008-04-14", "Tmp.txt", 10);
  const std::string summary = "               1 File(s)             10 bytes\r\n";
  const std::string long_name = std::string(230, 'x') + "Tmp.txt";
  struct Case {
    const char* what;
    std::string text;
    bool found;
  } cases[] = {
      {"the heading is whatever comes before the first entry",
       "Volume\r\n\r\n 2008-04-14 is no entry\r\n" + entry + "\r\n", true},
      {"the last line has no line end", testing::ListingHeading() + entry, true},
      {"a line of no known layout is passed over",
       testing::ListingHeading() + FileLine("2008-04-14", "a", 1) + "\r\n" + std::string(21, '-') +
           "<dir>\r\n\r\n" + entry + "\r\n",
       true},
      {"the entries end at the summary",
       testing::ListingHeading() + FileLine("2008-04-14", "a", 1) + "\r\n" + summary + entry +
           "\r\n",
       false},
      {"the listing ends in its heading", testing::ListingHeading(), false},
      {"the listing ends within its entries",
       testing::ListingHeading() + FileLine("2008-04-14", "a", 1) + "\r\n", false},
      {"an empty listing", "", false},
      {"a name is compared whole, however long",
       testing::ListingHeading() + FileLine("2008-04-14", long_name, 1) + "\r\n", false},
  };
  for (const Case& c : cases) {
    dir.Write("Path.Txt", c.text);
    TextFile file;
    file.Reset("Path.Txt");
    EXPECT_EQ(ListingNamesFile(file, "Tmp.txt"), c.found) << c.what;
    file.Close();
  }
  dir.Write("Path.Txt", testing::ListingHeading() + FileLine("2008-04-14", long_name, 1));
  TextFile file;
  file.Reset("Path.Txt");
  EXPECT_FALSE(ListingNamesFile(file, std::string(255 - 36, 'x')))
      << "a name past byte 255 of its line is no longer cut to another name";
  file.Close();
}

TEST(ListingNamesFileTest, GivesTheSizeOfTheNamedFile) {
  testing::TempDir dir;
  // Two names of 400 bytes (200 Chinese characters) that differ only in
  // their last character, and the first 300 bytes of them.
  std::string long_a, long_b;
  for (int i = 0; i < 199; ++i) long_a += testing::GbkOf("宋");
  long_b = long_a + testing::GbkOf("乙");
  long_a += testing::GbkOf("甲");
  dir.Write(
      "Path.Txt",
      Listing({DirLine("2008-04-14", "a.ttf"), FileLine("2008-04-14", "b.ttf", 7),
               FileLine("2008-04-14", "A.TTF", 10512288), FileLine("2008-04-14", "0 c.ttf", 0),
               FileLine("2008-04-14", long_a, 400), FileLine("2008-04-14", long_b, 401)}));
  struct Case {
    std::string name;
    std::optional<ShortText> size;
  } cases[] = {
      {"a.ttf", ShortText("10512288")},  // the folder of that name is passed over
      {"B.TTF", ShortText("7")},        {"0 c.ttf", ShortText("0")},
      {"d.ttf", std::nullopt},          {long_a, ShortText("400")},
      {long_b, ShortText("401")},       {long_a.substr(0, 300), std::nullopt},
  };
  for (const Case& c : cases) {
    TextFile file;
    file.Reset("Path.Txt");
    EXPECT_EQ(ListedFileSize(file, c.name), c.size) << c.name;
    file.Close();
  }
}

}  // namespace
}  // namespace glyphdesk
