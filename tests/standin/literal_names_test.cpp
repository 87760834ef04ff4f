// File names that hold the batch file's special characters move and copy as
// exactly that name and nothing else, when the tool quotes them and doubles
// their percent signs.
#include <gtest/gtest.h>

#include <filesystem>

#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

namespace fs = std::filesystem;

/// How the tool puts a name into a quoted operand: "%" becomes "%%".
std::string Escaped(const std::string& gbk) {
  std::string escaped;
  for (const char c : gbk) escaped += c == '%' ? "%%" : std::string(1, c);
  return escaped;
}

/// A host name (UTF-8) as the batch line holds it (GBK, escaped).
std::string InLine(const std::string& host_name) {
  return Escaped(Gbk(host_name));
}

// Names, and what a wrong reading of them would reach instead.
const std::vector<std::string> kNames = {
    "a%windir%&b^!().ttf",
    "100%.ttf",
    "%userprofile%.ttf",
    "x ^& y | z > w < v.ttf",
    "\xE7\x99\xA8\xE7\x9A\x98\xE7\x99\xAA.ttf",  // 癨皘癪: second bytes "\", "|", "^"
    "My Font (Bold) !1!.ttf",
};
const std::vector<std::string> kDecoys = {
    "a",    "a.ttf", "a&b^!().ttf", "a%windir%&b!().ttf", "aC",        "b^!().ttf", "100.ttf",
    ".ttf", "x",     "My",          "My Font.ttf",        "x & y.ttf",
};

class LiteralNamesTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    REQUIRE_INTERPRETER();
    fs::create_directories(drive_.fonts());
    fs::create_directories(drive_.settings() / "DFonts");
    for (const std::string& decoy : kDecoys) WriteFile(drive_.fonts() / decoy, "decoy " + decoy);
  }

  void ExpectDecoysUntouched() {
    for (const std::string& decoy : kDecoys) {
      EXPECT_EQ(ReadFile(drive_.fonts() / decoy), "decoy " + decoy) << decoy;
    }
  }

  StandinDrive drive_;
};

TEST_P(LiteralNamesTest, DeletingRestoringAndAddingMoveExactlyThatFile) {
  const std::string& name = GetParam();
  const fs::path backup = drive_.settings() / "DFonts";
  WriteFile(drive_.fonts() / name, "the font");

  // Deleting.
  RunResult run =
      drive_.RunCommand("move /y \"%windir%\\fonts\\" + InLine(name) +
                        "\" \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"");
  EXPECT_EQ(run.out, "移动了         1 个文件。\n");
  EXPECT_EQ(Names(backup), std::vector<std::string>{name});
  EXPECT_FALSE(fs::exists(drive_.fonts() / name));
  ExpectDecoysUntouched();

  // Restoring.
  run = drive_.RunCommand("move /y \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\\" +
                          InLine(name) + "\" \"%windir%\\fonts\"");
  EXPECT_EQ(run.out, "移动了         1 个文件。\n");
  EXPECT_TRUE(Names(backup).empty());
  EXPECT_EQ(ReadFile(drive_.fonts() / name), "the font");
  ExpectDecoysUntouched();

  // Adding from a folder of the user's, named by its full path.
  fs::remove(drive_.fonts() / name);
  fs::create_directories(drive_.work() / "new fonts");
  WriteFile(drive_.work() / "new fonts" / name, "added");
  std::string folder = "Z:" + (drive_.work() / "new fonts").string();
  for (char& c : folder) c = c == '/' ? '\\' : c;
  run = drive_.RunCommand("copy \"" + Escaped(folder) + "\\" + InLine(name) + "\" %windir%\\fonts");
  EXPECT_EQ(run.out, "已复制         1 个文件。\n");
  EXPECT_EQ(ReadFile(drive_.fonts() / name), "added");
  EXPECT_EQ(ReadFile(drive_.work() / "new fonts" / name), "added");
  ExpectDecoysUntouched();
}

INSTANTIATE_TEST_SUITE_P(SpecialCharacters, LiteralNamesTest, ::testing::ValuesIn(kNames));

}  // namespace
}  // namespace glyphdesk::testing

namespace glyphdesk::testing {
namespace {

// Names the tool cannot write back: listed with "?", and never reached by the
// name the listing shows, even when another file bears that name.
TEST(UnrepresentableNamesTest, AreListedButNeverTakenForAnotherFile) {
  REQUIRE_INTERPRETER();
  StandinDrive drive;
  fs::create_directories(drive.fonts());
  fs::create_directories(drive.settings() / "DFonts");
  const std::string emoji = "\xF0\x9F\x98\x80.ttf";  // no GBK form
  WriteFile(drive.fonts() / emoji, "emoji");
  WriteFile(drive.fonts() / "a:b.ttf", "colon");
  WriteFile(drive.fonts() / "\xFF\xFE.ttf", "not UTF-8");

  const RunResult listing = drive.RunBatch({"@echo off", "dir %windir%\\fonts"});
  EXPECT_NE(listing.out.find("                 5 ?.ttf\n"), std::string::npos) << listing.out;
  EXPECT_NE(listing.out.find("                 5 a?b.ttf\n"), std::string::npos) << listing.out;

  for (const std::string shown : {"?.ttf", "a?b.ttf", "a:b.ttf", "??.ttf", "\xFF\xFE.ttf"}) {
    EXPECT_EQ(drive
                  .RunCommand("move /y \"%windir%\\fonts\\" + shown +
                              "\" \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"")
                  .out,
              "系统找不到指定的文件。\n")
        << shown;
  }
  EXPECT_TRUE(Names(drive.settings() / "DFonts").empty());
  EXPECT_EQ(Names(drive.fonts()).size(), 3u);
}

}  // namespace
}  // namespace glyphdesk::testing
