#include "screens/settings.h"

#include <gtest/gtest.h>

#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

using testing::RecordingLauncher;
using testing::TempDir;
using testing::TestScreen;

struct SettingsTest : ::testing::Test {
  std::vector<std::string> Rows() {
    std::vector<std::string> rows;
    for (int row = 1; row <= 9; ++row) rows.push_back(screen.Row(row));
    return rows;
  }
  /// Runs SettingsScreen in `mode` until it returns or the keys run out;
  /// true when it returned, with `mode` the mode it gave.
  bool Run(SettingsForm form) {
    try {
      mode = SettingsScreen(screen.io(), form, mode);
      return true;
    } catch (const platform::InputExhausted&) {
      return false;
    }
  }

  DeletionMode mode = DeletionMode::kNotSet;
  TempDir dir;
  RecordingLauncher launcher;
  TestScreen screen{launcher};
};

TEST_F(SettingsTest, TheFirstUseFormAcceptsOnlyOneOrTwo) {
  screen.Type("03a\r");
  EXPECT_FALSE(Run(SettingsForm::kFirstUse));
  EXPECT_EQ(Rows(),
            (std::vector<std::string>{"", "", "", "", "这是您第一次使用GlyphDesk，请先设置！", "",
                                      "字体删除后：", "[1]:彻底删除     [2]:可恢复删除", ""}));
  EXPECT_EQ(screen.Cursor(), std::make_pair(13, 7));
  EXPECT_TRUE(launcher.command_lines.empty());
}

TEST_F(SettingsTest, TheMenuFormOffersZeroAndChangesNothingOnIt) {
  mode = DeletionMode::kRecoverable;
  screen.Type("x");
  EXPECT_FALSE(Run(SettingsForm::kFromMenu));
  EXPECT_EQ(Rows(), (std::vector<std::string>{"", "", "", "", "", "字体删除后：",
                                              "[1]:彻底删除     [2]:可恢复删除     [0]:返回主页面",
                                              "", ""}));
  EXPECT_EQ(screen.Cursor(), std::make_pair(13, 6));
  screen.Type("0");
  EXPECT_TRUE(Run(SettingsForm::kFromMenu));
  EXPECT_EQ(mode, DeletionMode::kRecoverable);
  EXPECT_TRUE(launcher.command_lines.empty());
}

TEST_F(SettingsTest, StoringAModeLeavesOnlyItsMarker) {
  const std::string folder = "%userprofile%\\Application Data\\Morvex\\GlyphDesk";
  struct Case {
    SettingsForm form;
    char key;
    DeletionMode mode;
    const char* marker;
  } cases[] = {{SettingsForm::kFirstUse, '2', DeletionMode::kRecoverable, "Opinion.gdk"},
               {SettingsForm::kFromMenu, '1', DeletionMode::kPermanent, "Setting.gdk"},
               {SettingsForm::kFromMenu, '2', DeletionMode::kRecoverable, "Opinion.gdk"}};
  for (const Case& c : cases) {
    launcher.batches.clear();
    bool empty_marker_made = false;
    launcher.act = [&](const std::string& batch) {
      if (batch.find("move tmp.txt") != std::string::npos) {
        empty_marker_made = dir.Exists("Tmp.txt") && dir.Read("Tmp.txt").empty();
      }
    };
    screen.Type(std::string(1, c.key));
    EXPECT_TRUE(Run(c.form));
    EXPECT_EQ(mode, c.mode);
    EXPECT_EQ(launcher.Commands(),
              (std::vector<std::string>{
                  "del \"" + folder + "\\Setting.gdk\" \"" + folder + "\\Opinion.gdk\"",
                  "md \"" + folder + "\"",
                  "move tmp.txt \"" + folder + "\\" + c.marker + "\"",
              }));
    EXPECT_TRUE(empty_marker_made) << "an empty Tmp.txt stands ready for the move";
  }
}

}  // namespace
}  // namespace glyphdesk
