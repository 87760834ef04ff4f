// reg add, delete and query of the Fonts key: the lines that register a font
// on Windows run on the interpreter's registry file.
#include <gtest/gtest.h>

#include <filesystem>

#include "host/host_path.h"
#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

namespace fs = std::filesystem;

const std::string kKey = "\"HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts\"";
const std::string kFullKey =
    "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";

class RegTest : public ::testing::Test {
 protected:
  void SetUp() override { REQUIRE_INTERPRETER(); }
  /// Runs one reg line (GBK from UTF-8) and prints its %errorlevel%.
  std::string Reg(const std::string& arguments) {
    return drive_.RunBatch({"@echo off", Gbk("reg " + arguments), "echo %errorlevel%"}).out;
  }
  StandinDrive drive_;
};

TEST_F(RegTest, AValueIsAddedQueriedAndDeleted) {
  const std::string add =
      "add " + kKey + " /v \"宋体 & 新宋体 (TrueType)\" /t REG_SZ /d \"simsun.ttc\"";
  EXPECT_EQ(Reg(add + " /f"), "操作成功完成。\n0\n");
  EXPECT_EQ(Reg("query " + kKey + " /v \"宋体 & 新宋体 (TrueType)\""),
            "\n" + kFullKey + "\n    宋体 & 新宋体 (TrueType)    REG_SZ    simsun.ttc\n\n0\n");
  // Another font's value is never replaced without /f, and nothing is asked.
  EXPECT_EQ(Reg("add " + kKey + " /v \"宋体 & 新宋体 (TrueType)\" /t REG_SZ /d \"other.ttf\""),
            "值 宋体 & 新宋体 (TrueType) 已存在，要覆盖吗(Yes/No)? No\n1\n");
  EXPECT_EQ(Reg("query " + kKey + " /v \"宋体 & 新宋体 (TrueType)\""),
            "\n" + kFullKey + "\n    宋体 & 新宋体 (TrueType)    REG_SZ    simsun.ttc\n\n0\n");
  EXPECT_EQ(Reg("delete " + kKey + " /v \"宋体 & 新宋体 (TrueType)\" /f"), "操作成功完成。\n0\n");
  EXPECT_EQ(Reg("query " + kKey + " /v \"宋体 & 新宋体 (TrueType)\""),
            "错误: 系统找不到指定的注册表项或值。\n1\n");
  EXPECT_EQ(Reg("delete " + kKey + " /v \"宋体 & 新宋体 (TrueType)\" /f"),
            "错误: 系统找不到指定的注册表项或值。\n1\n");
}

TEST_F(RegTest, NamesIgnoreCaseAndDataKeepsBackslashes) {
  EXPECT_EQ(Reg("add " + kKey + " /v \"Odd Name (TrueType)\" /t REG_SZ /d \"a\\b.ttf\" /f"),
            "操作成功完成。\n0\n");
  EXPECT_EQ(Reg("query \"hklm\\SOFTWARE\\microsoft\\windows nt\\currentversion\\fonts\" /v "
                "\"ODD NAME (TRUETYPE)\""),
            "\nHKEY_LOCAL_MACHINE\\SOFTWARE\\microsoft\\windows nt\\currentversion\\fonts\n"
            "    Odd Name (TrueType)    REG_SZ    a\\b.ttf\n\n0\n");  // as stored
}

TEST_F(RegTest, MalformedLinesChangeNothing) {
  for (const std::string& line : std::vector<std::string>{
           "add " + kKey + " /t REG_SZ /d x /f", "add \"HKXX\\Software\" /v x /d y /f",
           "add " + kKey + " /v x /t REG_BINARY /d 00 /f", "copy " + kKey, "query"}) {
    EXPECT_EQ(Reg(line), "错误: 无效语法。\n1\n") << line;
  }
  EXPECT_EQ(ReadFile(drive_.c() / "Windows" / "registry.reg"), "");
}

// One batch asks for many values; each answer is the file as it is then,
// whether the batch changed it through reg and regedit or wrote it in place
// at the same size, again in the same clock tick.
TEST_F(RegTest, QueriesOfOneBatchFollowEveryChangeOfTheFile) {
  const std::string value = "\"Font (TrueType)\"=";
  const fs::path registry = drive_.c() / "Windows" / "registry.reg";
  fs::create_directories(registry.parent_path());
  WriteFile(registry, "REGEDIT4\r\n[" + kFullKey + "]\r\n" + value + "\"a.ttf\"\r\n");
  WriteFile(drive_.work() / "script.reg", "REGEDIT4\n[" + kFullKey + "]\n" + value + "\"c.ttf\"\n");
  host::WaitForQuietFolder(registry.string());  // so that the first read is kept
  const auto write_in_place = [&](const std::string& file) {
    return std::vector<std::string>{
        "echo REGEDIT4>\"%windir%\\registry.reg\"",
        "echo [" + kFullKey + "]>>\"%windir%\\registry.reg\"",
        "echo " + value + "\"" + file + "\">>\"%windir%\\registry.reg\""};
  };
  const std::string query = Gbk("reg query " + kKey + " /v \"font (truetype)\"");
  std::vector<std::string> lines = {"@echo off", query};
  for (const char* file : {"b.ttf", "e.ttf"}) {
    for (const std::string& line : write_in_place(file)) lines.push_back(line);
    lines.push_back(query);
  }
  for (const std::string& line :
       {std::string("regedit /s script.reg"), query,
        Gbk("reg delete " + kKey + " /v \"Font (TrueType)\" /f >nul"), query,
        Gbk("reg add " + kKey + " /v \"Font (TrueType)\" /d d.ttf >nul"), query}) {
    lines.push_back(line);
  }
  const std::string answer = "\n" + kFullKey + "\n    Font (TrueType)    REG_SZ    ";
  EXPECT_EQ(drive_.RunBatch(lines).out,
            answer + "a.ttf\n\n" + answer + "b.ttf\n\n" + answer + "e.ttf\n\n" + answer +
                "c.ttf\n\n" + "错误: 系统找不到指定的注册表项或值。\n" + answer + "d.ttf\n\n");
}

}  // namespace
}  // namespace glyphdesk::testing
