#include "screens/uninstall.h"

#include <gtest/gtest.h>

#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

using testing::RecordingLauncher;
using testing::TempDir;
using testing::TestScreen;
constexpr DeletionMode kPermanent = DeletionMode::kPermanent;
constexpr DeletionMode kRecoverable = DeletionMode::kRecoverable;

const char kUninstallQuestion[] = "是否要强制卸载 Morvex_GlyphDesk系统字体处理 软件：";
const char kUninstallChoices[] = "[1]:是                   [0]:否";
const char kRestoreQuestion[] = "软件存放着您删除的字体，是否要恢复：";
const char kRestoreChoices[] = "[1]全部恢复   [2]选择性恢复   [0]否";

struct UninstallTest : ::testing::Test {
  /// Runs the screen until it returns or the queued keys run out.
  void Run(std::string_view keys) {
    screen.Type(keys);
    try {
      UninstallScreen(screen.io(), mode, inventory);
      returned = true;
    } catch (const platform::InputExhausted&) {
      returned = false;
    }
  }

  DeletionMode mode = DeletionMode::kPermanent;
  FontInventory inventory;
  bool returned = false;
  TempDir dir;
  RecordingLauncher launcher;
  TestScreen screen{launcher};
};

TEST_F(UninstallTest, TheQuestionsRedrawOnARefusedKeyWithTheCursorBehindThem) {
  struct Case {
    DeletionMode mode;
    std::string keys;
    const char* row1;
    const char* row2;
    std::pair<int, int> cursor;
  } cases[] = {
      {kPermanent, "", kUninstallQuestion, kUninstallChoices, {51, 1}},
      {kRecoverable, "2a\r", kUninstallQuestion, kUninstallChoices, {51, 1}},
      // The permanent mode asks nothing more: the 1 has run the removal
      // (asked below).
      {kRecoverable, "1", kRestoreQuestion, kRestoreChoices, {37, 1}},
      {kRecoverable, "13x\x1B", kRestoreQuestion, kRestoreChoices, {37, 1}},
  };
  for (const Case& c : cases) {
    mode = c.mode;
    Run(c.keys);
    EXPECT_FALSE(returned) << c.keys;
    EXPECT_EQ(screen.Row(1), c.row1) << c.keys;
    EXPECT_EQ(screen.Row(2), c.row2) << c.keys;
    EXPECT_EQ(screen.Row(3), "") << c.keys;
    EXPECT_EQ(screen.Cursor(), c.cursor) << c.keys;
    EXPECT_TRUE(launcher.command_lines.empty()) << c.keys;
  }
}

TEST_F(UninstallTest, NoComesBackWithNothingRun) {
  for (DeletionMode held : {kPermanent, kRecoverable}) {
    mode = held;
    Run("50");
    EXPECT_TRUE(returned);
    EXPECT_TRUE(launcher.command_lines.empty());
  }
}

const char kRemoval[] = "rd /s /q \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\" 2>Msg.Txt";

/// The answer the line "if not exist FOLDER\ echo MARK>>Path.Txt" of `batch`
/// writes when the folder is gone.
std::string GoneAnswer(const std::string& batch) {
  const size_t line = batch.find("if not exist ");
  const size_t echo = batch.find(" echo ", line) + 6;
  return batch.substr(echo, batch.find(">>Path.Txt", echo) - echo) + "\r\n";
}

TEST_F(UninstallTest, RemovalIsOneQuietRdOfTheSettingsFolder) {
  // The interpreter makes the file of the error output, empty: no complaint;
  // the folder is gone.
  launcher.act = [this](const std::string& batch) {
    if (batch.find(" 2>Msg.Txt") == std::string::npos) return;
    dir.Write("Msg.Txt", "");
    dir.Write("Path.Txt", GoneAnswer(batch));
  };
  // Mode 1 at once; mode 2 when the restore question is answered with 0.
  for (auto [held, keys] : {std::pair{kPermanent, "1"}, {kRecoverable, "10"}}) {
    launcher.batches.clear();
    mode = held;
    Run(keys);
    EXPECT_FALSE(returned);
    const std::vector<std::string> commands = launcher.Commands();
    ASSERT_EQ(commands.size(), 2u) << keys;
    EXPECT_EQ(commands[0].substr(0, commands[0].find("\r\n")), kRemoval) << keys;
    EXPECT_EQ(commands[1], "del Msg.Txt Path.Txt") << keys;
    EXPECT_EQ(screen.Row(1), "已卸载完毕！请手动删除本程序！");
    EXPECT_EQ(screen.Cursor(), std::make_pair(1, 2));
  }
}

// The check after the rd gives no answer here: the folder may be there still.
TEST_F(UninstallTest, ARemovalTheInterpreterComplainsOfIsNotCalledFinished) {
  launcher.act = [this](const std::string& batch) {
    if (batch.find(" 2>Msg.Txt") != std::string::npos) {
      dir.Write("Msg.Txt",
                "\r\n" + testing::GbkOf("另一个程序正在使用此文件，进程无法访问。") + "\r\n");
    }
  };
  mode = kPermanent;
  Run("1");
  EXPECT_FALSE(returned);
  EXPECT_EQ(screen.Row(1), "没有卸载完毕，设置文件夹中仍有文件没有删除：");
  EXPECT_EQ(screen.Row(2), "另一个程序正在使用此文件，进程无法访问。");
  EXPECT_EQ(screen.Row(3),
            "无法确定设置文件夹是否已删除：%userprofile%\\Application Data\\Morvex\\GlyphDesk");
  EXPECT_EQ(screen.Row(4), "请按任意键返回主页面");
  EXPECT_EQ(screen.Cursor(), std::make_pair(1, 5));
  // Its key leads back to the main menu.
  Run("1x");
  EXPECT_TRUE(returned);
}

}  // namespace
}  // namespace glyphdesk
