// reg add, delete and query of the Fonts key: the lines that register a font
// on Windows run on the interpreter's registry file.
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>

#include "host/file_clock.h"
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

/// Runs `body` in a child process with a mount namespace of its own (a user
/// namespace too when not root). The child's exit code: 0 passed, 77 no
/// namespace or mount to be had, anything else the failed check.
int InMountNamespace(const std::function<int()>& body) {
  const pid_t child = fork();
  if (child == 0) {
    const uid_t uid = geteuid();
    const gid_t gid = getegid();
    if (unshare(uid == 0 ? CLONE_NEWNS : CLONE_NEWUSER | CLONE_NEWNS) != 0) _exit(77);
    if (uid != 0) {
      std::ofstream("/proc/self/setgroups") << "deny";
      std::ofstream("/proc/self/uid_map") << "0 " << uid << " 1";
      std::ofstream("/proc/self/gid_map") << "0 " << gid << " 1";
    }
    if (mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) _exit(77);
    _exit(body());
  }
  int status = 0;
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

TEST_F(RegTest, ARegistryThatCannotBeWrittenFailsTheCommandAndStaysAsItWas) {
  const fs::path windows = drive_.c() / "Windows";
  const fs::path registry = windows / "registry.reg";
  const std::string stored = "REGEDIT4\n\n[" + kFullKey + "]\n\"a (TrueType)\"=\"a.ttf\"\n";
  const std::string add = "add " + kKey + " /v \"b (TrueType)\" /t REG_SZ /d \"b.ttf\" /f";
  const std::string remove = "delete " + kKey + " /v \"a (TrueType)\" /f";

  // Its work file's name taken by a folder: the file cannot be written.
  fs::create_directories(registry.string() + ".part");
  WriteFile(registry, stored);
  EXPECT_EQ(Reg(add), "错误: 拒绝访问。\n1\n");
  EXPECT_EQ(ReadFile(registry), stored);
  fs::remove(registry.string() + ".part");

  // A full disk: a small file system of its own holds the folder.
  const int result = InMountNamespace([&] {
    if (mount("none", windows.c_str(), "tmpfs", 0, "size=64k") != 0) return 77;
    fs::create_directories(windows / "Fonts");
    WriteFile(registry, stored);
    {
      std::ofstream filler(windows / "filler", std::ios::binary);
      const std::string block(4096, 'f');
      while (filler.write(block.data(), block.size()) && filler.flush()) {
      }
    }
    if (Reg(add) != "错误: 磁盘空间不足。\n1\n") return 1;
    if (Reg(remove) != "错误: 磁盘空间不足。\n1\n") return 2;
    if (ReadFile(registry) != stored) return 3;
    if (fs::exists(registry.string() + ".part")) return 4;
    // With room again, the same line goes through.
    fs::remove(windows / "filler");
    if (Reg(add) != "操作成功完成。\n0\n") return 5;
    return 0;
  });
  if (result == 77) GTEST_SKIP() << "no mount namespace to be had here";
  EXPECT_EQ(result, 0);
}

}  // namespace
}  // namespace glyphdesk::testing
