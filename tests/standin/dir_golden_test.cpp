// The listing of a fixture folder in all nine orders, byte for byte, as the
// tool's listing capture takes it: "dir /o:X >tmp.txt" inside the folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

namespace fs = std::filesystem;

// 2004-08-04 12:00, 2006-11-02 09:30 and so on, in UTC.
constexpr long long k2003_01_01_00_00 = 1041379200;
constexpr long long k2004_08_04_12_00 = 1091620800;
constexpr long long k2005_03_01_08_15 = 1109664900;
constexpr long long k2006_11_02_09_30 = 1162459800;
constexpr long long k2007_05_06_07_08 = 1178435280;
constexpr long long k2008_04_14_20_00 = 1208203200;
constexpr long long k2009_01_01_10_00 = 1230804000;
constexpr long long k2010_02_03_04_05 = 1265169900;

/// Replaces the date and time of the line that ends in `ending`.
void MaskTimeOfLineEnding(std::string& listing, const std::string& ending) {
  const size_t end = listing.find(ending);
  if (end == std::string::npos || end < 17) return;
  listing.replace(end - 17, 17, "yyyy-mm-dd  hh:mm");
}

/// Replaces what stands between `before` and `after` with `mask`.
void MaskBetween(std::string& listing, const std::string& before, const std::string& after,
                 const std::string& mask) {
  const size_t start = listing.find(before);
  if (start == std::string::npos) return;
  const size_t from = start + before.size();
  const size_t to = listing.find(after, from);
  if (to == std::string::npos) return;
  listing.replace(from, to - from, mask);
}

class DirGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_INTERPRETER();
    const fs::path fonts = drive_.fonts();
    fs::create_directories(fonts / "Sub Folder");
    WriteFile(fonts / "empty.fon", "");
    WriteFile(fonts / "My Font.ttf", std::string(12345, 'm'));
    WriteFile(fonts / "SimSun.TTC", std::string(2048, 's'));
    WriteFile(fonts / "arial.ttf", std::string(500, 'a'));
    WriteFile(fonts / "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91.ttf", "yahei");  // 微软雅黑
    WriteFile(fonts / ".hidden.ttf", "never listed");
    // Over 1 GB, without the disk space: a sparse file.
    const int fd = open((fonts / "huge.ttc").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(ftruncate(fd, 1500000000), 0);
    close(fd);
    SetModified(fonts / "Sub Folder", k2009_01_01_10_00);
    SetModified(fonts / "empty.fon", k2010_02_03_04_05);
    SetModified(fonts / "My Font.ttf", k2006_11_02_09_30);
    SetModified(fonts / "SimSun.TTC", k2005_03_01_08_15);
    SetModified(fonts / "arial.ttf", k2007_05_06_07_08);
    SetModified(fonts / "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91.ttf", k2008_04_14_20_00);
    SetModified(fonts / "huge.ttc", k2004_08_04_12_00);
    SetModified(fonts.parent_path(), k2003_01_01_00_00);
  }

  /// The listing as the capture leaves it, with what changes from run to run
  /// (the time of "." and of the work file, the serial number, the free
  /// bytes) masked.
  std::string Listing(const std::string& command) {
    drive_.RunBatch({"@echo off", "%systemdrive%", "cd %windir%\\fonts", command + " >tmp.txt"});
    std::string listing = Utf8(ReadFile(drive_.fonts() / "tmp.txt"));
    fs::remove(drive_.fonts() / "tmp.txt");
    MaskTimeOfLineEnding(listing, "    <DIR>          .\r\n");
    MaskTimeOfLineEnding(listing, "                 0 tmp.txt\r\n");
    // "." and the work file both carry the time of the run; which of the two
    // is newer by a hair is the file system's business, not the listing's.
    const std::string dot = "yyyy-mm-dd  hh:mm    <DIR>          .\r\n";
    const std::string work = "yyyy-mm-dd  hh:mm                 0 tmp.txt\r\n";
    if (const size_t at = listing.find(work + dot); at != std::string::npos) {
      listing.replace(at, work.size() + dot.size(), dot + work);
    }
    MaskBetween(listing, "序列号是 ", "\r\n", "XXXX-XXXX");
    MaskBetween(listing, "个目录 ", " 可用字节", "FREE");
    return listing;
  }

  StandinDrive drive_;
};

// One line per entry; "." and tmp.txt carry the time of the run.
const std::map<std::string, std::string> kLines = {
    {".", "yyyy-mm-dd  hh:mm    <DIR>          ."},
    {"..", "2003-01-01  00:00    <DIR>          .."},
    {"Sub Folder", "2009-01-01  10:00    <DIR>          Sub Folder"},
    {"empty.fon", "2010-02-03  04:05                 0 empty.fon"},
    {"huge.ttc", "2004-08-04  12:00     1,500,000,000 huge.ttc"},
    {"My Font.ttf", "2006-11-02  09:30            12,345 My Font.ttf"},
    {"SimSun.TTC", "2005-03-01  08:15             2,048 SimSun.TTC"},
    {"arial.ttf", "2007-05-06  07:08               500 arial.ttf"},
    {"微软雅黑.ttf", "2008-04-14  20:00                 5 微软雅黑.ttf"},
    {"tmp.txt", "yyyy-mm-dd  hh:mm                 0 tmp.txt"},
};

const char kHeading[] =
    " 驱动器 C 中的卷没有标签。\r\n"
    " 卷的序列号是 XXXX-XXXX\r\n"
    "\r\n"
    " C:\\Windows\\Fonts 的目录\r\n"
    "\r\n";
const char kSummary[] =
    "               7 个文件  1,500,014,898 字节\r\n"
    "               3 个目录 FREE 可用字节\r\n";

TEST_F(DirGoldenTest, ByNameTheWholeListing) {
  EXPECT_EQ(Listing("dir /o:n"),
            " 驱动器 C 中的卷没有标签。\r\n"
            " 卷的序列号是 XXXX-XXXX\r\n"
            "\r\n"
            " C:\\Windows\\Fonts 的目录\r\n"
            "\r\n"
            "yyyy-mm-dd  hh:mm    <DIR>          .\r\n"
            "2003-01-01  00:00    <DIR>          ..\r\n"
            "2007-05-06  07:08               500 arial.ttf\r\n"
            "2010-02-03  04:05                 0 empty.fon\r\n"
            "2004-08-04  12:00     1,500,000,000 huge.ttc\r\n"
            "2006-11-02  09:30            12,345 My Font.ttf\r\n"
            "2005-03-01  08:15             2,048 SimSun.TTC\r\n"
            "2009-01-01  10:00    <DIR>          Sub Folder\r\n"
            "yyyy-mm-dd  hh:mm                 0 tmp.txt\r\n"
            "2008-04-14  20:00                 5 微软雅黑.ttf\r\n"
            "               7 个文件  1,500,014,898 字节\r\n"
            "               3 个目录 FREE 可用字节\r\n");
}

TEST_F(DirGoldenTest, EveryOrder) {
  using Order = std::vector<std::string>;
  const struct {
    std::string command;
    Order names;
  } cases[] = {
      {"dir",
       {".", "..", "arial.ttf", "empty.fon", "huge.ttc", "My Font.ttf", "SimSun.TTC", "Sub Folder",
        "tmp.txt", "微软雅黑.ttf"}},
      {"dir /o:n",
       {".", "..", "arial.ttf", "empty.fon", "huge.ttc", "My Font.ttf", "SimSun.TTC", "Sub Folder",
        "tmp.txt", "微软雅黑.ttf"}},
      {"dir /o:-n",
       {"微软雅黑.ttf", "tmp.txt", "Sub Folder", "SimSun.TTC", "My Font.ttf", "huge.ttc",
        "empty.fon", "arial.ttf", "..", "."}},
      {"dir /o:s",
       {".", "..", "empty.fon", "Sub Folder", "tmp.txt", "微软雅黑.ttf", "arial.ttf", "SimSun.TTC",
        "My Font.ttf", "huge.ttc"}},
      {"dir /o:-s",
       {"huge.ttc", "My Font.ttf", "SimSun.TTC", "arial.ttf", "微软雅黑.ttf", ".", "..",
        "empty.fon", "Sub Folder", "tmp.txt"}},
      {"dir /o:e",
       {".", "..", "Sub Folder", "empty.fon", "huge.ttc", "SimSun.TTC", "arial.ttf", "My Font.ttf",
        "微软雅黑.ttf", "tmp.txt"}},
      {"dir /o:-e",
       {"tmp.txt", "arial.ttf", "My Font.ttf", "微软雅黑.ttf", "huge.ttc", "SimSun.TTC",
        "empty.fon", ".", "..", "Sub Folder"}},
      {"dir /o:d",
       {"..", "huge.ttc", "SimSun.TTC", "My Font.ttf", "arial.ttf", "微软雅黑.ttf", "Sub Folder",
        "empty.fon", ".", "tmp.txt"}},
      {"dir /o:-d",
       {".", "tmp.txt", "empty.fon", "Sub Folder", "微软雅黑.ttf", "arial.ttf", "My Font.ttf",
        "SimSun.TTC", "huge.ttc", ".."}},
  };
  for (const auto& c : cases) {
    std::string expected = kHeading;
    for (const std::string& name : c.names) expected += kLines.at(name) + "\r\n";
    expected += kSummary;
    EXPECT_EQ(Listing(c.command), expected) << c.command;
  }
}

TEST_F(DirGoldenTest, SwitchesIgnoreCaseAndNamesAreGbk) {
  drive_.RunBatch({"@echo off", "%systemdrive%", "cd %windir%\\fonts", "Dir /O:-S >tmp.txt"});
  const std::string listing = ReadFile(drive_.fonts() / "tmp.txt");
  EXPECT_NE(listing.find("     1,500,000,000 huge.ttc\r\n"), std::string::npos);
  EXPECT_NE(listing.find(Gbk(" 5 微软雅黑.ttf\r\n")), std::string::npos);  // GBK bytes in the file
  EXPECT_EQ(listing.find(".hidden"), std::string::npos);
}

/// `dir` of one file, as the tool asks whether a name is there: the one
/// entry with the heading and the summary, or the heading and an error.
TEST_F(DirGoldenTest, OneFileAsked) {
  const auto run = [&](const std::string& path) {
    const RunResult result = drive_.RunBatch(
        {"@echo off", "dir \"" + path + "\" >one.txt 2>errors.txt", "echo %errorlevel%"});
    std::string listing = Utf8(ReadFile(drive_.work() / "one.txt"));
    MaskBetween(listing, "序列号是 ", "\r\n", "XXXX-XXXX");
    MaskBetween(listing, "个目录 ", " 可用字节", "FREE");
    return std::make_pair(listing + "|" + Utf8(ReadFile(drive_.work() / "errors.txt")), result.out);
  };
  EXPECT_EQ(
      run("C:\\Windows\\Fonts\\my font.TTF"),
      std::make_pair(std::string(kHeading) + "2006-11-02  09:30            12,345 My Font.ttf\r\n"
                                             "               1 个文件         12,345 字节\r\n"
                                             "               0 个目录 FREE 可用字节\r\n|",
                     std::string("0\n")));
  EXPECT_EQ(run("C:\\Windows\\Fonts\\Missing.ttf"),
            std::make_pair(std::string(kHeading) + "|找不到文件\r\n", std::string("1\n")));
  EXPECT_EQ(run("C:\\Windows\\Nowhere\\Missing.ttf"),
            std::make_pair(std::string(" 驱动器 C 中的卷没有标签。\r\n"
                                       " 卷的序列号是 XXXX-XXXX\r\n"
                                       "\r\n|系统找不到指定的路径。\r\n"),
                           std::string("1\n")));
}

}  // namespace
}  // namespace glyphdesk::testing
