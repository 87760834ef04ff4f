// The command lines GlyphDesk writes, exactly as it writes them, through the
// real interpreter on a temporary drive.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cctype>
#include <filesystem>

#include "batch/lines.h"
#include "batch/work_files.h"
#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

namespace fs = std::filesystem;

/// The settings folder as the tool writes it, for the batch module's lines.
const char kSettings[] = "%userprofile%\\Application Data\\Morvex\\GlyphDesk";

class ToolCommandsTest : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_INTERPRETER(); }
  StandinDrive drive_;
};

TEST_F(ToolCommandsTest, StartUpCommandsAnswerAsTheToolExpects) {
  RunResult run = drive_.RunCommand(batch::CodePageLine(936));
  EXPECT_EQ(run.out, "活动代码页: 936\n");
  EXPECT_FALSE(fs::exists(drive_.work() / "Open.bat"));  // the batch deleted itself
  EXPECT_EQ(drive_.RunCommand(batch::QuietCodePageLine(936)).out, "");
  EXPECT_EQ(drive_.RunCommand(batch::ConsoleSizeLine(80, 22)).out, "");
  EXPECT_EQ(drive_.RunCommand(batch::TitleLine(Gbk("Morvex_GlyphDesk系统字体处理 V1.0.0.0"))).out,
            "");

  const char* const name_file = work_files::kComputerName;
  EXPECT_EQ(drive_.RunCommand(batch::ComputerNameLine(name_file)).out, "");
  char host[256] = {};
  gethostname(host, sizeof host - 1);
  std::string computer = host;
  for (char& c : computer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  EXPECT_EQ(ReadFile(drive_.work() / name_file), "COMPUTERNAME=" + computer + "\r\n");
  EXPECT_EQ(drive_.RunCommand(batch::DeleteLine({name_file})).out, "");
  EXPECT_FALSE(fs::exists(drive_.work() / name_file));
}

TEST_F(ToolCommandsTest, MakingTheSettingsFolderTwiceReportsItTheSecondTime) {
  const std::string md = batch::MdLine(kSettings);
  EXPECT_EQ(drive_.RunCommand(md).out, "");
  EXPECT_TRUE(fs::is_directory(drive_.settings()));
  EXPECT_EQ(drive_.RunCommand(md).out,
            "子目录或文件 C:\\Users\\ann\\Application Data\\Morvex\\GlyphDesk 已经存在。\n");
  // The tool's own line makes it only when it is missing, silently.
  const std::string when_missing = batch::MakeFolderLine(kSettings);
  EXPECT_EQ(drive_.RunCommand(when_missing).out, "");
  fs::remove_all(drive_.settings());
  EXPECT_EQ(drive_.RunCommand(when_missing).out, "");
  EXPECT_TRUE(fs::is_directory(drive_.settings()));
}

TEST_F(ToolCommandsTest, APlacementNeverReplacesAFileUnderTheWorkNameOrTheName) {
  // What the tool writes to put a font under its name through a work name:
  // the font arrives, or nothing of what stands there is replaced.
  const struct {
    const char* what;
    const char* planted;  // in the fonts folder before the line runs
    std::vector<std::string> fonts_after;
    bool source_stays;
  } cases[] = {
      {"a free name", nullptr, {"a.ttf"}, false},
      {"the work name taken", "~W.tmp", {"~W.tmp"}, true},
      {"the name taken", "A.TTF", {"A.TTF", "~W.tmp"}, false},
  };
  for (const auto& c : cases) {
    fs::remove_all(drive_.fonts());
    fs::remove_all(drive_.settings());
    fs::create_directories(drive_.fonts());
    fs::create_directories(drive_.settings() / "DFonts");
    WriteFile(drive_.settings() / "DFonts" / "a.ttf", "ours");
    if (c.planted) WriteFile(drive_.fonts() / c.planted, "theirs");
    batch::Placement placement;
    placement.source =
        QuotedPath("%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts", "a.ttf");
    placement.folder = "%windir%\\fonts";
    placement.name = "a.ttf";
    placement.work = "~W.tmp";
    drive_.RunCommand(batch::PlacementLine(placement, "Said.Txt"));
    EXPECT_EQ(Names(drive_.fonts()), c.fonts_after) << c.what;
    if (c.planted) {
      EXPECT_EQ(ReadFile(drive_.fonts() / c.planted), "theirs") << c.what;
    }
    EXPECT_EQ(fs::exists(drive_.settings() / "DFonts" / "a.ttf"), c.source_stays) << c.what;
  }
}

TEST_F(ToolCommandsTest, StoringTheModeMovesTheMarkerIntoPlace) {
  fs::create_directories(drive_.settings());
  WriteFile(drive_.work() / "Tmp.txt", "");
  EXPECT_EQ(drive_.RunCommand(batch::MoveLine("tmp.txt", QuotedPath(kSettings, "Opinion.gdk"))).out,
            "移动了         1 个文件。\n");
  EXPECT_EQ(Names(drive_.settings()), std::vector<std::string>{"Opinion.gdk"});
  EXPECT_FALSE(fs::exists(drive_.work() / "Tmp.txt"));
}

TEST_F(ToolCommandsTest, TheListingOfSortCode22LandsInTheCurrentDirectory) {
  fs::create_directories(drive_.fonts());
  WriteFile(drive_.fonts() / "small.ttf", std::string(10, 'x'));
  WriteFile(drive_.fonts() / "large.ttf", std::string(12345, 'x'));
  // The listing capture's line: nothing is written into the listed folder.
  const batch::ListingOrder largest_first = {batch::ListingOrder::Key::kSize, true};
  EXPECT_EQ(drive_.RunCommand(batch::ListingLine(largest_first, "%windir%\\fonts", "tmp.txt")).out,
            "");
  EXPECT_EQ(Names(drive_.fonts()), (std::vector<std::string>{"large.ttf", "small.ttf"}));

  const std::string listing = Utf8(ReadFile(drive_.work() / "tmp.txt"));
  const size_t large = listing.find("12,345 large.ttf\r\n");
  const size_t small = listing.find("    10 small.ttf\r\n");
  EXPECT_NE(large, std::string::npos) << listing;
  EXPECT_LT(large, small);
  EXPECT_EQ(listing.find("tmp.txt"), std::string::npos) << listing;
  EXPECT_NE(listing.find(" C:\\Windows\\Fonts 的目录\r\n"), std::string::npos) << listing;
}

TEST_F(ToolCommandsTest, UninstallRemovesTheSettingsFolderOnly) {
  fs::create_directories(drive_.settings() / "DFonts");
  WriteFile(drive_.settings() / "Setting.gdk", "");
  WriteFile(drive_.settings() / "DFonts" / "a.ttf", "a");
  const std::string rd = batch::RemoveTreeLine(kSettings, work_files::kMessages);
  EXPECT_EQ(drive_.RunCommand(rd).out, "");
  EXPECT_FALSE(fs::exists(drive_.settings()));
  EXPECT_TRUE(fs::is_directory(drive_.settings().parent_path()));
  EXPECT_EQ(ReadFile(drive_.work() / work_files::kMessages), "");
  // What it says of a folder that is not there goes to the messages file.
  EXPECT_EQ(drive_.RunCommand(rd).out, "");
  EXPECT_EQ(ReadFile(drive_.work() / work_files::kMessages), Gbk("系统找不到指定的文件。\r\n"));
}

TEST_F(ToolCommandsTest, TheExitScreensDeleteReportsEachMissingFile) {
  WriteFile(drive_.work() / "tmp.TXT", "");
  WriteFile(drive_.work() / "Fonts.Txt", "");
  WriteFile(drive_.work() / "keep.txt", "");
  const std::string work = drive_.work().string();
  std::string z = "Z:" + work;
  for (char& c : z) c = c == '/' ? '\\' : c;
  EXPECT_EQ(drive_
                .RunCommand(batch::DeleteLine(
                    {"Path.Txt", "Tmp.txt", "Delete.Txt", "Revovu.Txt", "Fonts.Txt"}))
                .out,
            "找不到 " + z + "\\Path.Txt\n" + "找不到 " + z + "\\Delete.Txt\n" + "找不到 " + z +
                "\\Revovu.Txt\n");
  EXPECT_EQ(Names(drive_.work()), std::vector<std::string>{"keep.txt"});
}

TEST_F(ToolCommandsTest, TheWordWrapScriptGoesIntoTheRegistryFile) {
  WriteFile(drive_.work() / "UnLine.Reg",
            "REGEDIT4\r\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad]\r\n"
            "\"fWrap\"=dword:00000000\r\n");
  EXPECT_EQ(drive_.RunCommand(batch::ImportLine(work_files::kEditorSetting)).out, "");
  EXPECT_EQ(ReadFile(drive_.c() / "Windows" / "registry.reg"),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad]\n"
            "\"fWrap\"=dword:00000000\n");
}

TEST_F(ToolCommandsTest, StartAndExplorerHandTheirTargetToTheOpener) {
  const fs::path record = drive_.work().parent_path() / "opened.txt";
  const fs::path opener = drive_.work().parent_path() / "opener";
  WriteFile(opener, "#!/bin/sh\necho noise\necho more noise >&2\nprintf '%s\\n' \"$@\" >>'" +
                        record.string() + "'\n");
  fs::permissions(opener, fs::perms::owner_all);
  drive_.environment()["GLYPHDESK_OPEN"] = opener.string();
  WriteFile(drive_.work() / "Fonts.Txt", "report");

  EXPECT_EQ(drive_.RunCommand(batch::StartLine("fonts.txt")).out, "");
  EXPECT_EQ(drive_.RunCommand(batch::ExplorerQuotedLine("https://example.org/fonts?a=1&b=2")).out,
            "");
  EXPECT_EQ(drive_.RunCommand(batch::StartLine("Missing.Txt")).out,
            "系统找不到文件 Missing.Txt。\n");
  // The opener runs detached; give it a moment.
  std::string opened;
  for (int i = 0; i < 100 && std::count(opened.begin(), opened.end(), '\n') < 2; ++i) {
    usleep(50000);
    opened = ReadFile(record);
  }
  EXPECT_NE(opened.find((drive_.work() / "Fonts.Txt").string() + "\n"), std::string::npos)
      << opened;
  EXPECT_NE(opened.find("https://example.org/fonts?a=1&b=2\n"), std::string::npos) << opened;
}

}  // namespace
}  // namespace glyphdesk::testing

namespace glyphdesk::testing {
namespace {

TEST_F(ToolCommandsTest, TitleAndModeTalkToTheTerminalOnly) {
  const std::vector<std::string> batch = {
      batch::EchoOffLine(), batch::ConsoleSizeLine(80, 22),
      batch::TitleLine(Gbk("Morvex_GlyphDesk系统字体处理 V1.0.0.0")),
      batch::SelfDeleteLine("Open.bat")};
  const std::string terminal = drive_.RunBatch(batch, true).out;
  EXPECT_NE(terminal.find("\033[8;22;80t"), std::string::npos) << terminal;
  EXPECT_NE(terminal.find("\033]0;Morvex_GlyphDesk系统字体处理 V1.0.0.0\007"), std::string::npos)
      << terminal;
  EXPECT_EQ(drive_.RunBatch(batch).out, "");  // not a terminal: nothing
}

}  // namespace
}  // namespace glyphdesk::testing
