// The current user's fonts against the real stand-in interpreter on a
// temporary drive C: files in the user's own fonts folder, values under the
// user's key with the file's path, kept fonts in a backup folder of their
// own, and never a font moved across to the machine's.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "common/font_scope.h"
#include "moves/font_moves.h"
#include "moves/font_registration.h"
#include "support/screen.h"
#include "support/standin_drive.h"
#include "support/temp_dir.h"
#include "support/test_fonts.h"

namespace glyphdesk {
namespace {

namespace fs = std::filesystem;
using testing::TempDir;

#if !defined(_WIN32)
struct UserFontsTest : ::testing::Test {
  void SetUp() override {
    REQUIRE_TEST_FONTS();
    if (!testing::StandInInterpreter()) {
      GTEST_SKIP() << "needs the stand-in interpreter in $GLYPHDESK_BIN";
    }
    testing::UseStandInDrive(drive.path() / "c");
    unsetenv("LOCALAPPDATA");
    fs::create_directories(machine_fonts);
    fs::create_directories(work);
    fs::current_path(work);
    launcher.act = [this](const std::string&) {
      platform::SystemProcessLauncher().RunAndWait(launcher.command_lines.back());
    };
  }
  void TearDown() override { unsetenv("GLYPHDESK_DRIVE_C"); }
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  /// The line of the value `name` under the fonts key of `root`
  /// (HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER), "" when it has none there.
  std::string ValueLine(const std::string& root, const std::string& name) const {
    const std::string registry = Bytes(drive.path() / "c/Windows/registry.reg");
    const std::string key =
        "[" + root + "\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]";
    const size_t section = registry.find(key);
    if (section == std::string::npos) return "";
    const size_t end = registry.find("\n[", section);
    const std::string start = "\n\"" + name + "\"=";
    const size_t at = registry.find(start, section);
    if (at == std::string::npos || at > end) return "";
    return registry.substr(at + 1, registry.find('\n', at + 1) - at - 1);
  }
  MoveOutcome Add(const std::string& font, const std::string& name) {
    TempDir::WriteFile(work / name, Bytes(testing::TestFont(font)));
    return AddRegisteredFont(screen.runner(), name, name, "", UserFonts());
  }

  TempDir drive;
  fs::path machine_fonts = drive.path() / "c/Windows/Fonts";
  fs::path user_fonts = drive.path() / "c/Users/tester/AppData/Local/Microsoft/Windows/Fonts";
  fs::path machine_backup =
      drive.path() / "c/Users/tester/Application Data/Morvex/GlyphDesk/DFonts";
  fs::path user_backup = machine_backup / "User";
  fs::path work = drive.path() / "work";
  testing::RecordingLauncher launcher;
  testing::TestScreen screen{launcher};
};

// REGEDIT4 doubles every backslash of a string.
constexpr char kProbeLine[] =
    "\"GlyphDesk Probe Sans (TrueType)\"=\"C:\\\\Users\\\\tester\\\\AppData\\\\Local\\\\Microsoft"
    "\\\\Windows\\\\Fonts\\\\probe.ttf\"";
constexpr char kProbe[] = "GlyphDesk Probe Sans (TrueType)";

TEST_F(UserFontsTest, AddDeleteAndRestoreStayInTheUsersFonts) {
  EXPECT_EQ(UserFonts().ValueData("probe.ttf"),
            "C:\\Users\\tester\\AppData\\Local\\Microsoft\\Windows\\Fonts\\probe.ttf");
  // The user's fonts folder is made with the first font.
  const MoveOutcome added = Add("GdProbe-Regular.ttf", "probe.ttf");
  EXPECT_TRUE(added.moved) << testing::Utf8(added.reason.View());
  EXPECT_TRUE(fs::exists(user_fonts / "probe.ttf"));
  EXPECT_EQ(ValueLine("HKEY_CURRENT_USER", kProbe), kProbeLine);

  const MoveOutcome deleted = DeleteRegisteredFont(screen.runner(), "probe.ttf", UserFonts());
  EXPECT_TRUE(deleted.moved) << testing::Utf8(deleted.reason.View());
  EXPECT_TRUE(fs::exists(user_backup / "probe.ttf"));
  EXPECT_FALSE(fs::exists(machine_backup / "probe.ttf"));
  EXPECT_EQ(ValueLine("HKEY_CURRENT_USER", kProbe), "");

  // The machine's scope does not see the user's kept font.
  EXPECT_FALSE(RestoreRegisteredFont(screen.runner(), "probe.ttf", MachineFonts()).moved);
  EXPECT_FALSE(fs::exists(machine_fonts / "probe.ttf"));

  const MoveOutcome restored = RestoreRegisteredFont(screen.runner(), "probe.ttf", UserFonts());
  EXPECT_TRUE(restored.moved) << testing::Utf8(restored.reason.View());
  EXPECT_TRUE(fs::exists(user_fonts / "probe.ttf"));
  EXPECT_EQ(ValueLine("HKEY_CURRENT_USER", kProbe), kProbeLine);
  EXPECT_EQ(ValueLine("HKEY_LOCAL_MACHINE", kProbe), "");
  EXPECT_TRUE(fs::is_empty(machine_fonts));
}

TEST_F(UserFontsTest, AMachineFontsValueNameRefusesTheUsersFont) {
  // Installed for the machine by an administrator.
  TempDir::WriteFile(machine_fonts / "probe.ttf", Bytes(testing::TestFont("GdProbe-Regular.ttf")));
  TempDir::WriteFile(drive.path() / "c/Windows/registry.reg",
                     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows "
                     "NT\\CurrentVersion\\Fonts]\n\"" +
                         std::string(kProbe) + "\"=\"probe.ttf\"\n");
  const MoveOutcome added = Add("GdProbe-Regular.ttf", "mine.ttf");
  EXPECT_FALSE(added.moved);
  EXPECT_EQ(testing::Utf8(added.reason.View()), "系统字体库中已有同名字体。");
  EXPECT_FALSE(fs::exists(user_fonts / "mine.ttf"));

  // Nor does restoring put one back, alone or with the rest.
  fs::create_directories(user_backup);
  TempDir::WriteFile(user_backup / "mine.ttf", Bytes(testing::TestFont("GdProbe-Regular.ttf")));
  TempDir::WriteFile(user_backup / "one.ttf", Bytes(testing::TestFont("GdProbe-1.ttf")));
  const MoveOutcome restored = RestoreRegisteredFont(screen.runner(), "mine.ttf", UserFonts());
  EXPECT_FALSE(restored.moved);
  EXPECT_EQ(testing::Utf8(restored.reason.View()), "系统字体库中已有同名字体。");
  const RestoreAllOutcome all =
      RestoreAllRegisteredFonts(screen.runner(), {"mine.ttf", "one.ttf"}, UserFonts());
  EXPECT_EQ(all.moved, 1);
  ASSERT_EQ(all.failed_lines.size(), 1u);
  EXPECT_EQ(testing::Utf8(all.failed_lines[0].View()),
            "字体 mine.ttf 没有恢复：系统字体库中已有同名字体。");
  EXPECT_TRUE(fs::exists(user_backup / "mine.ttf"));
  EXPECT_TRUE(fs::exists(user_fonts / "one.ttf"));
  EXPECT_EQ(ValueLine("HKEY_CURRENT_USER", "GlyphDesk Probe Sans 1 (TrueType)"),
            "\"GlyphDesk Probe Sans 1 (TrueType)\"=\"C:\\\\Users\\\\tester\\\\AppData\\\\Local"
            "\\\\Microsoft\\\\Windows\\\\Fonts\\\\one.ttf\"");
  EXPECT_EQ(ValueLine("HKEY_LOCAL_MACHINE", kProbe),
            "\"" + std::string(kProbe) + "\"=\"probe.ttf\"");
}

TEST_F(UserFontsTest, AFileNameTheUsersFontsHoldIsSaidToBeTheirs) {
  ASSERT_TRUE(Add("GdProbe-Regular.ttf", "probe.ttf").moved);
  const MoveOutcome again = Add("GdProbe-Bold.ttf", "probe.ttf");
  EXPECT_FALSE(again.moved);
  EXPECT_EQ(testing::Utf8(again.reason.View()), "当前用户的字体库中已有同名文件。");
}
#endif  // !_WIN32

}  // namespace
}  // namespace glyphdesk
