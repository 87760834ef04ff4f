#include "inventory/font_report.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "inventory/catalogue.h"
#include "inventory/font_table.h"
#include "inventory/listing_fixture.h"
#include "inventory/listing_parser.h"
#include "support/run_failure.h"
#include "support/screen.h"
#include "support/standin_drive.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

namespace fs = std::filesystem;

using testing::FileLine;
using testing::GbkOf;
using testing::Listing;
using testing::TwoFontEntries;
using testing::Utf8;

std::string Sp(int count) {
  return std::string(static_cast<size_t>(count), ' ');
}

const std::string kClosing = "\t\t\tMorvex系统工具_GlyphDesk V1.0.0.0";

/// The report of the two-font listing, Delete.Txt when numbered, else
/// Fonts.Txt.
std::string TwoFontReport(bool numbered) {
  const std::string code_heading = numbered ? "代码\t" : "";
  const std::string code1 = numbered ? "0001\t" : "";
  const std::string code2 = numbered ? "0002\t" : "";
  return (numbered ? "请根据编号删除对应字体！\r\n" : "") +
         std::string(
             "该机名称：PC-01\r\n"
             "共有：2 种字体\r\n"
             "\r\n") +
         code_heading + "字体源名称" + Sp(1) + "\t字体俗名" + Sp(8) +
         "\t字体大小\t最后修改时间\r\n" + code1 + "simsun.ttc" + Sp(1) +
         "\tSimSun & NSimSun\t10512288 B " + Sp(3) + "\t2004-08-04\r\n" + code2 +
         "My Font.ttf\t暂无俗名" + Sp(8) + "\t12345 B " + Sp(6) + "\t2006-11-02\r\n" + "\r\n" +
         Sp(numbered ? 15 : 11) + kClosing;
}

/// Lines of a report in UTF-8, each with its line end cut; the last line is
/// whatever follows the last CR LF.
std::vector<std::string> Lines(const std::string& gbk) {
  std::vector<std::string> lines;
  const std::string text = Utf8(gbk);
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(text.substr(start, end - start));
  }
  lines.push_back(text.substr(start));
  return lines;
}

struct FontReportTest : ::testing::Test {
  /// The report (GBK bytes) of the listing `text`, as parsed and written.
  std::string ReportOf(const std::string& text, Report report, Folder folder) {
    dir.Write("tmp.txt", text);
    TextFile file;
    file.Reset("tmp.txt");
    EXPECT_TRUE(ParseListing(file, report, inventory.table));
    file.Close();
    file.Rewrite("report.txt");
    WriteReport(file, inventory, report, folder);
    file.Close();
    return dir.Read("report.txt");
  }

  FontInventory inventory{.table = {}, .computer_name = ShortText("PC-01")};
  testing::TempDir dir;
  testing::TestScreen screen;
};

TEST_F(FontReportTest, AListingGivesDeleteTxtAndFontsTxtByteForByte) {
  EXPECT_EQ(ReportOf(Listing(TwoFontEntries()), Report::kNumbered, Folder::kFonts),
            GbkOf(TwoFontReport(true)));
  EXPECT_EQ(ReportOf(Listing(TwoFontEntries()), Report::kPlain, Folder::kFonts),
            GbkOf(TwoFontReport(false)));
}

TEST_F(FontReportTest, AnEmptyListingKeepsTheHeadingAndTheClosingLine) {
  const std::string report = ReportOf(Listing({}), Report::kPlain, Folder::kFonts);
  EXPECT_EQ(Lines(report), (std::vector<std::string>{
                               "该机名称：PC-01",
                               "共有：0 种字体",
                               "",
                               "字体源名称\t字体大小\t最后修改时间",
                               "",
                               Sp(2) + kClosing,
                           }));
  EXPECT_TRUE(report.ends_with("V1.0.0.0")) << "no line end after the version";
}

TEST_F(FontReportTest, WithoutACatalogueMatchTheCommonNameColumnIsLeftOutButStillCounted) {
  const std::vector<std::string> entries = {FileLine("2006-11-02", "My Font.ttf", 12345)};
  EXPECT_EQ(Lines(ReportOf(Listing(entries), Report::kNumbered, Folder::kFonts)),
            (std::vector<std::string>{
                "请根据编号删除对应字体！",
                "该机名称：PC-01",
                "共有：1 种字体",
                "",
                "代码\t字体源名称" + Sp(1) + "\t字体大小\t最后修改时间",
                "0001\tMy Font.ttf\t12345 B " + Sp(6) + "\t2006-11-02",
                "",
                Sp(11 + 12 + 8 + 8 + 4 - 36) + kClosing,
            }));
}

TEST_F(FontReportTest, TheBackupFolderCountsWronglyDeletedFonts) {
  const std::vector<std::string> entries = {FileLine("2006-11-02", "My Font.ttf", 12345)};
  const auto restore = Lines(ReportOf(Listing(entries), Report::kNumbered, Folder::kBackup));
  EXPECT_EQ(restore[0], "请根据编号恢复对应字体！");
  EXPECT_EQ(restore[2], "共有：1 种误删字体");
  const auto plain = Lines(ReportOf(Listing(entries), Report::kPlain, Folder::kBackup));
  EXPECT_EQ(plain[0], "该机名称：PC-01");
  EXPECT_EQ(plain[1], "共有：1 种误删字体");
}

TEST_F(FontReportTest, EachKindOfReportHasItsFileAndOpeningCommand) {
  constexpr Report kPlain = Report::kPlain, kNumbered = Report::kNumbered;
  struct Case {
    Report report;
    Folder folder;
    std::string name, open_command;
  } cases[] = {
      {kPlain, Folder::kFonts, "Fonts.Txt", "start Fonts.Txt"},
      {kNumbered, Folder::kFonts, "Delete.Txt", "start delete.txt"},
      {kNumbered, Folder::kBackup, "Revovu.Txt", "start revovu.txt"},
      {kPlain, Folder::kBackup, "Fonts.Txt", "start Fonts.Txt"},
  };
  for (const Case& c : cases) {
    const ReportFile file = ReportFileFor(c.report, c.folder);
    EXPECT_EQ(file.name, c.name);
    EXPECT_EQ(file.open_command, c.open_command);
  }
}

TEST_F(FontReportTest, TheLongestCommonNameWidensItsColumn) {
  ASSERT_EQ(CommonName(16).Length(), 41u);
  const auto lines = Lines(ReportOf(
      Listing({FileLine("2003-03-31", "batang.ttc", 16248904), FileLine("2006-11-02", "x.ttf", 1)}),
      Report::kPlain, Folder::kFonts));
  EXPECT_EQ(lines[3], "字体源名称\t字体俗名" + Sp(33) + "\t字体大小\t最后修改时间");
  EXPECT_EQ(lines[4], "batang.ttc\tBatang & BatangChe & Gungsuh & GungsuhChe\t16248904 B " + Sp(3) +
                          "\t2003-03-31");
  EXPECT_EQ(lines[5], "x.ttf" + Sp(5) + "\t暂无俗名" + Sp(33) + "\t1 B " + Sp(10) + "\t2006-11-02");
  EXPECT_EQ(lines[7], Sp(10 + 12 + 8 + 41 - 36) + kClosing);
}

TEST_F(FontReportTest, SizesOfMoreThanEightDigitsWidenTheSizeColumn) {
  const auto lines = Lines(ReportOf(
      Listing({FileLine("2008-04-14", "big.ttc", 1234567890), FileLine("2008-04-14", "a", 7)}),
      Report::kPlain, Folder::kFonts));
  EXPECT_EQ(lines[3], "字体源名称\t字体大小" + Sp(2) + "\t最后修改时间");
  EXPECT_EQ(lines[4], "big.ttc" + Sp(3) + "\t1234567890 B " + Sp(3) + "\t2008-04-14");
  EXPECT_EQ(lines[5], "a" + Sp(9) + "\t7 B " + Sp(12) + "\t2008-04-14");
  EXPECT_EQ(lines[7], Sp(10 + 12 + 10 + 8 - 36) + kClosing);
}

TEST_F(FontReportTest, ARowLongerThan255BytesIsWrittenWhole) {
  const std::string name(200, 'n');
  const auto lines = Lines(
      ReportOf(Listing({FileLine("2008-04-14", name, 1), FileLine("2003-03-31", "batang.ttc", 2)}),
               Report::kNumbered, Folder::kFonts));
  const std::string row =
      "0001\t" + name + "\t暂无俗名" + Sp(33) + "\t1 B " + Sp(10) + "\t2008-04-14";
  EXPECT_GT(GbkOf(row).size(), 255u);
  EXPECT_EQ(lines[5], row);
}

/// Acts out the command lines ListFonts runs: a listing command leaves `listing`
/// in the file it redirects to, regedit keeps the script it imports, del
/// deletes. Its runner clears `console` around each batch.
struct FakeInterpreter {
  FakeInterpreter(const testing::TempDir& dir, Console& console, std::string listing_text)
      : listing(std::move(listing_text)), runner(console, launcher) {
    launcher.act = [this, &dir](const std::string& batch) {
      std::istringstream lines(batch);
      for (std::string line; std::getline(lines, line);) {
        if (line.ends_with('\r')) line.pop_back();
        if (line.starts_with("dir ")) {
          // The listing goes where the command sends it.
          const size_t to = line.rfind('>');
          if (to != std::string::npos) dir.Write(line.substr(to + 1), listing);
        } else if (line.starts_with("regedit /s ")) {
          imported_script = dir.Read(line.substr(11));
        } else if (line.starts_with("del ")) {
          std::filesystem::remove(line.substr(4));
        }
      }
    };
  }
  std::string listing;
  std::string imported_script;
  testing::RecordingLauncher launcher;
  CommandRunner runner;
};

TEST_F(FontReportTest, ListTakesParsesReportsAndOpens) {
  FakeInterpreter interpreter(dir, screen.console(), Listing(TwoFontEntries()));
  screen.console().Write("menu");
  ListFonts(interpreter.runner, inventory, SortOrder::kSizeDescending, Report::kPlain,
            Folder::kFonts);

  ASSERT_FALSE(interpreter.launcher.batches.empty());
  EXPECT_EQ(
      interpreter.launcher.Commands(),
      (std::vector<std::string>{"dir /o:-s \"%windir%\\fonts\" >tmp.txt", "del tmp.txt",
                                "regedit /s UnLine.Reg\r\ndel UnLine.Reg\r\nstart Fonts.Txt"}));
  EXPECT_EQ(dir.Read("Fonts.Txt"), GbkOf(TwoFontReport(false)));
  EXPECT_EQ(interpreter.imported_script,
            "REGEDIT4\r\n"
            "[HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad]\r\n"
            "\"fWrap\"=dword:00000000\r\n");
  for (const char* work_file : {"tmp.txt", "UnLine.Reg", "Open.bat", "Fonts.New"}) {
    EXPECT_FALSE(dir.Exists(work_file)) << work_file;
  }
  EXPECT_EQ(screen.device().Text(), "");
}

TEST_F(FontReportTest, ListWritesAndOpensTheReportOfItsKind) {
  struct Case {
    Report report_kind;
    Folder folder;
    const char* report;
    const char* listing;
    const char* open_command;
  } cases[] = {
      {Report::kNumbered, Folder::kFonts, "Delete.Txt", "dir \"%windir%\\fonts\" >tmp.txt",
       "start delete.txt"},
      {Report::kNumbered, Folder::kBackup, "Revovu.Txt",
       "dir \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\" >tmp.txt",
       "start revovu.txt"},
  };
  for (const Case& c : cases) {
    FakeInterpreter interpreter(dir, screen.console(), Listing(TwoFontEntries()));
    ListFonts(interpreter.runner, inventory, SortOrder::kUnsorted, c.report_kind, c.folder);
    const std::vector<std::string> commands = interpreter.launcher.Commands();
    ASSERT_EQ(commands.size(), 3u) << c.report;
    EXPECT_EQ(commands.front(), c.listing);
    EXPECT_TRUE(commands.back().ends_with(std::string("\r\n") + c.open_command)) << c.report;
    EXPECT_EQ(Lines(dir.Read(c.report))[5].substr(0, 5), "0001\t") << c.report;
  }
  EXPECT_EQ(dir.Read("Delete.Txt"), GbkOf(TwoFontReport(true)));
}

TEST_F(FontReportTest, ListFailsWhenNoListingWasTaken) {
  // An interpreter that runs nothing leaves no tmp.txt to read.
  testing::RecordingLauncher launcher;
  CommandRunner runner(screen.console(), launcher);
  const RunFailure failure = testing::FailureOf([this, &runner] {
    ListFonts(runner, inventory, SortOrder::kUnsorted, Report::kPlain, Folder::kFonts);
  });
  EXPECT_EQ(failure.Number(), 2);
  EXPECT_TRUE(failure.message.starts_with(GbkOf("无法打开文件 tmp.txt："))) << failure.message;
}

TEST_F(FontReportTest, AListingCutBeforeItsSummaryEndsTheProgramAndKeepsTheLastReport) {
  std::string cut = Listing(TwoFontEntries());
  cut.resize(cut.rfind(GbkOf("个文件")) - 20);
  FakeInterpreter interpreter(dir, screen.console(), cut);
  dir.Write("Fonts.Txt", "the last good report");
  const RunFailure failure = testing::FailureOf([this, &interpreter] {
    ListFonts(interpreter.runner, inventory, SortOrder::kUnsorted, Report::kPlain, Folder::kFonts);
  });
  EXPECT_EQ(failure.Number(), 38);
  EXPECT_EQ(failure.message, GbkOf("字体列表不完整：列表在汇总行之前就结束了，没有写出字体报告。"));
  EXPECT_EQ(dir.Read("Fonts.Txt"), "the last good report");
  EXPECT_FALSE(dir.Exists("tmp.txt"));
  EXPECT_FALSE(dir.Exists("Fonts.New"));
}

TEST_F(FontReportTest, TheNewReportReplacesTheOldOneWhole) {
  FakeInterpreter interpreter(dir, screen.console(), Listing(TwoFontEntries()));
  dir.Write("fonts.txt", std::string(100000, 'x'));
  ListFonts(interpreter.runner, inventory, SortOrder::kUnsorted, Report::kPlain, Folder::kFonts);
  // The old file's name, in its own letter case, holds the new report.
  EXPECT_EQ(dir.Read("fonts.txt"), GbkOf(TwoFontReport(false)));
  EXPECT_FALSE(dir.Exists("Fonts.New"));
}

void SetEnv(const char* name, const std::string& value) {
#ifdef _WIN32
  _putenv_s(name, value.c_str());
#else
  setenv(name, value.c_str(), 1);
#endif
}

void UnsetEnv(const char* name) {
#ifdef _WIN32
  _putenv_s(name, "");
#else
  unsetenv(name);
#endif
}

/// A file of `bytes` bytes (sparse where the file system allows) last
/// written at the local time `year`-`month`-`day` `hour`:`minute`.
void MakeFile(const fs::path& path, uintmax_t bytes, int year, int month, int day, int hour,
              int minute) {
  std::ofstream(path, std::ios::binary).flush();
  fs::resize_file(path, bytes);
  std::tm local{};
  local.tm_year = year - 1900;
  local.tm_mon = month - 1;
  local.tm_mday = day;
  local.tm_hour = hour;
  local.tm_min = minute;
  local.tm_isdst = -1;
  const auto written = std::chrono::system_clock::from_time_t(std::mktime(&local));
  fs::last_write_time(path, std::chrono::file_clock::from_sys(written));
}

/// ListFonts through the real stand-in interpreter, on a drive C: of its own.
struct ListThroughTheInterpreterTest : ::testing::Test {
  void SetUp() override {
    const std::optional<fs::path> interpreter = testing::StandInInterpreter();
    if (!interpreter) {
      GTEST_SKIP() << "needs the stand-in interpreter glyphdesk-cmd in $GLYPHDESK_BIN";
    }
    SetEnv("GLYPHDESK_INTERPRETER", interpreter->string());
    SetEnv("GLYPHDESK_DRIVE_C", drive_c.string());
    SetEnv("GLYPHDESK_OPEN", "");  // the report is opened by nothing
    SetEnv("USERPROFILE", "C:\\Users\\tester");
    fs::create_directories(fonts);
    fs::create_directories(backup);
    fs::create_directories(work);
    fs::current_path(work);
  }
  void TearDown() override {
    for (const char* name :
         {"GLYPHDESK_INTERPRETER", "GLYPHDESK_DRIVE_C", "GLYPHDESK_OPEN", "USERPROFILE"}) {
      UnsetEnv(name);
    }
  }
  std::string Read(const fs::path& path) const {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  testing::TempDir dir;
  fs::path drive_c = dir.path() / "drive_c";
  fs::path fonts = drive_c / "Windows" / "Fonts";
  fs::path backup = drive_c / "Users/tester/Application Data/Morvex/GlyphDesk/DFonts";
  fs::path work = dir.path() / "work";
  FontInventory inventory{.table = {}, .computer_name = ShortText("PC-01")};
  testing::TestScreen screen;
};

TEST_F(ListThroughTheInterpreterTest, AFontsFolderOfTwoFontsGivesTheirReport) {
  MakeFile(fonts / "simsun.ttc", 10512288, 2004, 8, 4, 12, 0);
  MakeFile(fonts / "My Font.ttf", 12345, 2006, 11, 2, 9, 30);
  fs::create_directory(fonts / "sub");

  ListFonts(screen.runner(), inventory, SortOrder::kSizeDescending, Report::kNumbered,
            Folder::kFonts);  // largest first: the rows of the two-font listing
  EXPECT_EQ(Read(work / "Delete.Txt"), GbkOf(TwoFontReport(true)));
  std::vector<std::string> left;
  for (const auto& entry : fs::directory_iterator(work)) {
    left.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(left, std::vector<std::string>{"Delete.Txt"}) << "no work file is left";
  EXPECT_FALSE(fs::exists(fonts / "tmp.txt"));
  EXPECT_NE(Read(drive_c / "Windows" / "registry.reg").find("\"fWrap\"=dword:00000000"),
            std::string::npos);

  MakeFile(backup / "ARIAL.TTF", 367112, 2008, 4, 14, 20, 0);
  ListFonts(screen.runner(), inventory, SortOrder::kUnsorted, Report::kNumbered, Folder::kBackup);
  const auto lines = Lines(Read(work / "Revovu.Txt"));
  ASSERT_GE(lines.size(), 7u);
  EXPECT_EQ(lines[2], "共有：1 种误删字体");
  EXPECT_EQ(lines[5],
            "0001\tARIAL.TTF" + Sp(1) + "\tArial" + Sp(3) + "\t367112 B " + Sp(5) + "\t2008-04-14");
}

TEST_F(ListThroughTheInterpreterTest, AMissingFolderListsAsEmptyAndNeverAsAnother) {
  MakeFile(work / "other.ttf", 1, 2008, 4, 14, 20, 0);
  MakeFile(drive_c / "stray.ttf", 1, 2008, 4, 14, 20, 0);
  fs::remove_all(backup);
  ListFonts(screen.runner(), inventory, SortOrder::kNameAscending, Report::kNumbered,
            Folder::kBackup);
  EXPECT_EQ(Lines(Read(work / "Revovu.Txt"))[2], "共有：0 种误删字体") << "no DFonts";
  fs::remove_all(drive_c / "Users");
  ListFonts(screen.runner(), inventory, SortOrder::kNameAscending, Report::kNumbered,
            Folder::kBackup);
  EXPECT_EQ(Lines(Read(work / "Revovu.Txt"))[2], "共有：0 种误删字体") << "no profile folder";
  EXPECT_FALSE(fs::exists(work / "tmp.txt"));
}

}  // namespace
}  // namespace glyphdesk
