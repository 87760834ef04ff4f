#include "screens/main_menu.h"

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

const std::vector<std::string> kModeOneMenu = {
    "欢迎使用Morvex - GlyphDesk软件",
    "软件将提供以下服务，请选择相对应的数字运作软件：",
    "[1]:列出字体表单",
    "[2]:批量新增字体",
    "[3]:批量删除字体",
    "[4]:下载上传字体",
    "[5]:删除字体设置",
    "[6]:无痕卸载软件",
    "[0]:退出软件",
};

const std::vector<std::string> kModeTwoMenu = {
    "欢迎使用Morvex - GlyphDesk软件",
    "软件将提供以下服务，请选择相对应的数字运作软件：",
    "[1]:列出字体表单",
    "[2]:批量新增字体",
    "[3]:批量删除字体",
    "[4]:下载上传字体",
    "[5]:删除字体设置",
    "[6]:恢复已删字体",
    "[7]:无痕卸载软件",
    "[0]:退出软件",
};

struct MainMenuTest : ::testing::Test {
  /// Runs passes of the menu until the queued keys are used up.
  void RunUntilKeysRunOut() {
    try {
      for (;;) last_key = MainMenuPass(screen.io(), session);
    } catch (const platform::InputExhausted&) {
    }
  }
  std::vector<std::string> Rows(int count) {
    std::vector<std::string> rows;
    for (int row = 1; row <= count; ++row) rows.push_back(screen.Row(row));
    return rows;
  }

  /// What the menu holds, and its mode.
  Session session{.mode = DeletionMode::kPermanent, .inventory = {}, .notice = {}};
  DeletionMode& mode = session.mode;
  /// The key the last whole pass read.
  uint8_t last_key = 0;
  TempDir dir;
  RecordingLauncher launcher;
  TestScreen screen{launcher};
};

TEST_F(MainMenuTest, EachModeShowsItsLinesWithTheCursorBehindTheSecond) {
  for (auto [held, lines] : {std::pair{kPermanent, kModeOneMenu}, {kRecoverable, kModeTwoMenu}}) {
    mode = held;
    RunUntilKeysRunOut();
    EXPECT_EQ(Rows(static_cast<int>(lines.size()) + 1), [&lines = lines] {
      auto expected = lines;
      expected.push_back("");
      return expected;
    }()) << lines.size();
    EXPECT_EQ(screen.Cursor(), std::make_pair(49, 2));
  }
  EXPECT_EQ(screen.device().AttributeAt(0, 0), screen.device().AttributeAt(79, 21));
}

TEST_F(MainMenuTest, TheUsersFontsAreNamedInTheHeadingAboveThePrompt) {
  session.inventory.scope = UserFonts();
  for (auto [held, lines] : {std::pair{kPermanent, kModeOneMenu}, {kRecoverable, kModeTwoMenu}}) {
    mode = held;
    RunUntilKeysRunOut();
    auto expected = lines;
    expected.insert(expected.begin() + 1, "没有管理员权限：管理的是当前用户的字体");
    EXPECT_EQ(Rows(static_cast<int>(expected.size())), expected) << lines.size();
    EXPECT_EQ(screen.Cursor(), std::make_pair(49, 3));
  }
}

TEST_F(MainMenuTest, RefusedKeysRedrawTheMenuAndChangeNothing) {
  struct Case {
    DeletionMode mode;
    std::string keys;
  } cases[] = {
      {kPermanent, "7"},   {kPermanent, "8"},  {kRecoverable, "9"},    {kPermanent, "a"},
      {kRecoverable, "Q"}, {kPermanent, "\r"}, {kRecoverable, "\x1B"}, {kPermanent, " "},
  };
  for (const Case& c : cases) {
    mode = c.mode;
    screen.Type(c.keys);
    RunUntilKeysRunOut();
    EXPECT_TRUE(launcher.command_lines.empty()) << c.keys;
    EXPECT_EQ(screen.Row(1), kModeOneMenu[0]);
    EXPECT_EQ(screen.Row(c.mode == kPermanent ? 9 : 10), "[0]:退出软件");
    EXPECT_EQ(screen.Cursor(), std::make_pair(49, 2));
    EXPECT_EQ(last_key, static_cast<uint8_t>(c.keys.back()));
  }
}

TEST_F(MainMenuTest, ItemFourOpensTheFontSharingPageAndComesBack) {
  mode = kPermanent;
  screen.Type("4");
  RunUntilKeysRunOut();
  ASSERT_EQ(launcher.Commands().size(), 1u);
  EXPECT_EQ(launcher.Commands()[0], FontSharingCommand().Str());
  EXPECT_EQ(launcher.Commands()[0].rfind("explorer https://", 0), 0u);
  EXPECT_EQ(Rows(9), kModeOneMenu) << "drawn afresh after the command";
}

TEST_F(MainMenuTest, UninstallIsSixInModeOneAndSevenInModeTwo) {
  for (auto [held, keys] : {std::pair{kPermanent, "6"}, {kRecoverable, "7"}}) {
    mode = held;
    screen.Type(keys);
    RunUntilKeysRunOut();
    EXPECT_EQ(screen.Row(1), "是否要强制卸载 Morvex_GlyphDesk系统字体处理 软件：") << keys;
    // Its 0 comes back to the menu with nothing run.
    screen.Type(std::string(keys) + "0");
    RunUntilKeysRunOut();
    EXPECT_EQ(Rows(held == kPermanent ? 9 : 10), held == kPermanent ? kModeOneMenu : kModeTwoMenu);
    EXPECT_TRUE(launcher.command_lines.empty());
  }
}

TEST_F(MainMenuTest, AnExtendedKeyIsTwoReadsJudgedApart) {
  mode = kRecoverable;
  // Keypad "/" arrives as 0, then 53 ("5"): the 0 is refused, the 53 opens
  // the settings screen in its menu form.
  screen.device().QueueKey(0x6F, 53, platform::key_state::kEnhanced);
  RunUntilKeysRunOut();
  EXPECT_EQ(screen.Row(6), "字体删除后：");
  EXPECT_EQ(screen.Cursor(), std::make_pair(13, 6));

  // F2 is 0 then 60 ("<"): both refused.
  screen.device().QueueKey(0x71, 60);
  RunUntilKeysRunOut();
  EXPECT_EQ(screen.Row(1), kModeTwoMenu[0]);
}

TEST_F(MainMenuTest, AModeStoredInTheSettingsScreenIsTheMenusNextMode) {
  mode = kRecoverable;
  screen.Type("51");
  RunUntilKeysRunOut();
  EXPECT_EQ(mode, kPermanent);
  EXPECT_EQ(Rows(9), kModeOneMenu) << "the next pass shows the new mode's lines";
}

TEST_F(MainMenuTest, ItemTwoOpensTheAddScreenAndCtrlPComesBack) {
  mode = kPermanent;
  screen.Type("2");
  RunUntilKeysRunOut();
  EXPECT_EQ(screen.Row(6), "请输入（拖动）待添加字体的位置与名称：");
  EXPECT_EQ(screen.Cursor(), std::make_pair(1, 7));
  screen.Type("2\x10");
  RunUntilKeysRunOut();
  EXPECT_TRUE(launcher.command_lines.empty());
  EXPECT_EQ(Rows(9), kModeOneMenu) << "drawn afresh";
}

TEST_F(MainMenuTest, ItemOneOpensTheListingMenuAndItsZeroComesBack) {
  mode = kPermanent;
  screen.Type("1");
  RunUntilKeysRunOut();
  EXPECT_EQ(screen.Row(1), "欢迎使用 列出字体表单 插件");
  // Each run starts at the main menu again, so type the whole road at once.
  screen.Type("10");
  RunUntilKeysRunOut();
  EXPECT_EQ(Rows(9), kModeOneMenu);
}

TEST_F(MainMenuTest, ItemThreeDeletesInBothModesAndItemSixRestoresInModeTwo) {
  struct Case {
    DeletionMode mode;
    std::string key;
    const char* heading;
  } cases[] = {
      {kPermanent, "3", "欢迎使用 批量删除字体 插件，请先列出表格！"},
      {kRecoverable, "3", "欢迎使用 批量删除字体 插件，请先列出表格！"},
      {kRecoverable, "6", "欢迎使用 恢复已删字体 插件，请先列出表格！"},
  };
  for (const Case& c : cases) {
    mode = c.mode;
    screen.Type(c.key);
    RunUntilKeysRunOut();
    EXPECT_EQ(screen.Row(1), c.heading) << c.key;
    EXPECT_EQ(screen.Cursor(), std::make_pair(29, 2)) << c.key;
    // Key 0 of its listing menu comes back to the main menu.
    screen.Type(c.key + "0");
    RunUntilKeysRunOut();
    EXPECT_EQ(screen.Row(1), kModeOneMenu[0]) << c.key;
    EXPECT_EQ(last_key, static_cast<uint8_t>(c.key[0]));
  }
}

}  // namespace
}  // namespace glyphdesk
