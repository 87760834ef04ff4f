// reg add, delete and query of the Fonts key: the lines that register a font
// on Windows run on the interpreter's registry file.
#include <gtest/gtest.h>

#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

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

}  // namespace
}  // namespace glyphdesk::testing
