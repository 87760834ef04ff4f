#include "screens/exit_screen.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "support/screen.h"
#include "support/temp_dir.h"

namespace glyphdesk {
namespace {

using testing::RecordingLauncher;
using testing::TempDir;
using testing::TestScreen;

const std::string kDeleteWorkFiles = "del Path.Txt Tmp.txt Delete.Txt Revovu.Txt Fonts.Txt";

struct ExitScreenTest : ::testing::Test {
  TempDir dir;
  RecordingLauncher launcher;
  TestScreen screen{launcher};
};

TEST_F(ExitScreenTest, OnlyQOrqOpensTheUpgradePage) {
  struct Case {
    const char* what;
    /// A typed byte, or else a key with no character.
    const char* typed;
    uint16_t virtual_key;
    uint16_t scan_code;
    uint32_t state;
    bool upgrade;
  } cases[] = {
      {"q", "q", 0, 0, 0, true},
      {"Q", "Q", 0, 0, 0, true},
      {"Enter", "\r", 0, 0, 0, false},
      {"x", "x", 0, 0, 0, false},
      // Extended keys: 0 is the key read, the code after it is never read.
      {"Alt+Q", nullptr, 'Q', 16, platform::key_state::kLeftAlt, false},
      {"F2", nullptr, 0x71, 60, 0, false},
  };
  for (const Case& c : cases) {
    launcher.batches.clear();
    if (c.typed) {
      screen.Type(c.typed);
    } else {
      screen.device().QueueKey(c.virtual_key, c.scan_code, c.state);
    }
    SayGoodbye(screen.io());
    std::vector<std::string> expected = {kDeleteWorkFiles};
    if (c.upgrade) expected.push_back(UpgradeCommand().Str());
    EXPECT_EQ(launcher.Commands(), expected) << c.what;
  }
  EXPECT_EQ(UpgradeCommand().Str(), "explorer \"https://morvex.example/glyphdesk/upgrade\"");
}

TEST_F(ExitScreenTest, SaysGoodbyeOnRowsOneToFourAfterTheWorkFilesAreDeleted) {
  screen.Type("x");
  SayGoodbye(screen.io());
  EXPECT_EQ(screen.Row(1), "感谢使用该软件！");
  EXPECT_EQ(screen.Row(2), "软件来自：Morvex系统工具");
  EXPECT_EQ(screen.Row(3), "软件版本：1.0.0.0");
  EXPECT_EQ(screen.Row(4), "请按[Q]键升级软件，或按任意键退出");
  EXPECT_EQ(screen.Row(5), "");
  EXPECT_EQ(screen.Cursor(), std::make_pair(1, 5));
}

TEST_F(ExitScreenTest, DeletesOnlyWorkFilesThatAreRegularFiles) {
  // A folder under a report's name, whose files "del" would delete, and (where
  // the test may make one) a link under another's, which leads out of the
  // directory.
  dir.Write("Delete.Txt/font.ttf", "not ours");
  std::string expected = "del Path.Txt Tmp.txt Revovu.Txt";
#if !defined(_WIN32)
  dir.Write("outside.txt", "not ours either");
  std::filesystem::create_symlink(dir.path() / "outside.txt", dir.path() / "Fonts.Txt");
#else
  expected += " Fonts.Txt";
#endif
  dir.Write("Revovu.Txt", "our report");
  screen.Type("x");
  SayGoodbye(screen.io());
  EXPECT_EQ(launcher.Commands(), std::vector<std::string>{expected});
}

/// The test whose child process is ending, for the exit handler.
ExitScreenTest* g_ending = nullptr;

/// Types `key` and runs the exit screen, which ends the process; on its way
/// out the process says on standard error how many batch files ran and how
/// many key events were left unread.
void TypeAndLeave(ExitScreenTest* test, const char* key) {
  g_ending = test;
  std::atexit([] {
    std::fprintf(stderr, "batch files %zu, events left %zu\n", g_ending->launcher.batches.size(),
                 g_ending->screen.device().PendingEvents());
  });
  test->screen.Type(key);
  ExitScreen(test->screen.io());
}

TEST_F(ExitScreenTest, EndsTheProcessWithExitCodeZeroOnceItsKeyIsRead) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* key;
    const char* said;  // the deletion, and for Q the upgrade page
  } cases[] = {
      {"q", "batch files 2, events left 1"},
      {"\r", "batch files 1, events left 1"},
  };
  for (const Case& c : cases) {
    const char* said = c.said;
#if defined(_WIN32)
    // Under Wine what a death test's child writes while it exits reaches the
    // console, not its parent: there the exit code alone is checked.
    said = "";
#endif
    EXPECT_EXIT(TypeAndLeave(this, c.key), ::testing::ExitedWithCode(0), said) << c.said;
  }
}

}  // namespace
}  // namespace glyphdesk
