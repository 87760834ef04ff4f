#include "moves/font_registration.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>

#include "support/screen.h"
#include "support/standin_drive.h"
#include "support/temp_dir.h"
#include "support/test_fonts.h"

namespace glyphdesk {
namespace {

namespace fs = std::filesystem;
using platform::FontFace;
using platform::FontFileFacts;
using platform::FontOutlines;
using testing::TempDir;

// Runs literal facts through RegistryValueName, so no font file is read. Scalable fonts get their
// faces joined by " & " and one suffix for the whole file, while a bitmap file takes its
// description or its first face's name without a suffix. A refused name is expected as nullopt,
// never as a shortened or cleaned-up name.
TEST(FontRegistrationRules, TheValueIsNamedAsTheSystemNamesIt) {
  const FontFace sans{"Probe Sans", "", true, FontOutlines::kTrueType};
  const FontFace bold{"Probe Sans Bold", "", true, FontOutlines::kTrueType};
  const FontFace outline{"Probe Outline", "", true, FontOutlines::kCff};
  // The false marks the name as inexact, and that alone must refuse it: "Probe ?" holds no control
  // byte or double quote, so the character check would let it through.
  const FontFace inexact{"Probe ?", "", false, FontOutlines::kTrueType};
  const FontFace quoted{"Probe \"Q\"", "", true, FontOutlines::kTrueType};
  // Its outlines are not CFF, yet no " (TrueType)" may follow, because the bitmap branch returns
  // before the suffix is chosen.
  const FontFace courier{"Courier", "", true, FontOutlines::kBitmap};
  using enum platform::FontFileKind;
  // The facts are filled in by position, so the rows depend on the field order of FontFileFacts.
  // The row "no font" clears the third flag and has no faces; either is enough for nullopt.
  const struct {
    const char* what;
    FontFileFacts facts;
    std::optional<std::string> value;
  } cases[] = {
      {"one face", {true, false, true, false, {sans}, kSfnt, ""}, "Probe Sans (TrueType)"},
      {"a collection",
       {true, false, true, true, {sans, bold}, kCollection, ""},
       "Probe Sans & Probe Sans Bold (TrueType)"},
      {"CFF outlines",
       {true, false, true, false, {outline}, kSfnt, ""},
       "Probe Outline (OpenType)"},
      {"no font", {true, false, false, false, {}, kWoff, ""}, std::nullopt},
      {"a name without its GBK form",
       {true, false, true, false, {inexact}, kSfnt, ""},
       std::nullopt},
      {"a double quote in the name", {true, false, true, false, {quoted}, kSfnt, ""}, std::nullopt},
      // A bitmap font file goes under its module's description, its first
      // face's name when it has none, with no kind in brackets.
      {"a bitmap font file",
       {true, false, true, false, {courier, courier}, kWindowsBitmap, "Courier 10,12,15"},
       "Courier 10,12,15"},
      {"a bitmap font file without a description",
       {true, false, true, false, {courier}, kWindowsBitmap, ""},
       "Courier"},
      {"a description a command cannot carry",
       {true, false, true, false, {courier}, kWindowsBitmap, "Courier \"10\""},
       std::nullopt},
      {"a description of code page 1252",
       {true, false, true, false, {courier}, kWindowsBitmap, "Caf\xE9"},
       std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(RegistryValueName(c.facts), c.value) << c.what;
}

// Both lines must survive the batch interpreter's own parsing. The key is quoted for the space in
// "Windows NT", the quotes keep "&" from splitting the command, and a percent sign is doubled
// because a batch file reads a single one as the start of a variable: 100%.ttf is written as
// 100%%.ttf and arrives as 100%.ttf.
TEST(FontRegistrationRules, TheLinesCarryNameAndFileLiterally) {
  const std::string key = "\"HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts\"";
  EXPECT_EQ(
      batch::RegisterLine(kFontsKey, "A & B (TrueType)", "100%.ttf", "Path.Txt"),
      "reg add " + key + " /v \"A & B (TrueType)\" /t REG_SZ /d \"100%%.ttf\" /f >nul 2>>Path.Txt");
  EXPECT_EQ(batch::UnregisterLine(kFontsKey, "A (TrueType)", "Path.Txt"),
            "reg delete " + key + " /v \"A (TrueType)\" /f >nul 2>>Path.Txt");
}

// The closing "end" line with its status decides whether an answer counts. Status 1 means the
// value is absent; status 0 means present, but only together with the line of the value asked for.
// Anything else is kUnknown, so that a cut-off answer is never taken for a free name.
TEST(FontRegistrationRules, AQueryAnswerIsReadOnlyWhenWhole) {
  using Kind = RegistryValue::Kind;
  // The key's heading that comes before the value's line; the reader has to pass over it. The test
  // of several answers leaves it out, so it is not required either.
  const std::string heading =
      "\r\nHKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts\r\n";
  const struct {
    const char* what;
    std::string text;
    Kind kind;
    std::string data;
  } cases[] = {
      {"there", heading + "    Probe (TrueType)    REG_SZ    probe.ttf\r\n\r\nend 0 \r\n",
       Kind::kPresent, "probe.ttf"},
      {"there in another letter case",
       heading + "    PROBE (TRUETYPE)    REG_SZ    probe.ttf\r\n\r\nend 0 \r\n", Kind::kPresent,
       "probe.ttf"},
      {"not there", "end 1 \r\n", Kind::kAbsent, ""},
      {"no status: cut", heading + "    Probe (TrueType)    REG_SZ    probe.ttf\r\n",
       Kind::kUnknown, ""},
      {"a status without the value's line", "end 0 \r\n", Kind::kUnknown, ""},
      {"another value's line", heading + "    Other (TrueType)    REG_SZ    o.ttf\r\nend 0 \r\n",
       Kind::kUnknown, ""},
      {"empty", "", Kind::kUnknown, ""},
  };
  for (const auto& c : cases) {
    // The value is asked for in mixed case while one row answers in capitals: the match must
    // ignore letter case, as registry value names do. Data is compared in every row, so an absent
    // or unknown answer must also leave it empty.
    const RegistryValue answer = ReadQueryAnswer(c.text, "Probe (TrueType)");
    EXPECT_EQ(answer.kind, c.kind) << c.what;
    EXPECT_EQ(answer.data, c.data) << c.what;
  }
}

// Answers are told apart by their "end" lines and matched to the values by position. In "the first
// not there", "end 1" uses up A's turn, so the following line and "end 0" belong to B. A cut in
// the second answer must not spoil the first.
TEST(FontRegistrationRules, SeveralAnswersAreReadEachInItsTurn) {
  using Kind = RegistryValue::Kind;
  const std::string a = "    A (TrueType)    REG_SZ    a.ttf\r\n";
  const std::string b = "    B (TrueType)    REG_SZ    b.ttf\r\n";
  const struct {
    const char* what;
    std::string text;
    Kind first, second;
  } cases[] = {
      {"both there", a + "end 0 \r\n" + b + "end 0 \r\n", Kind::kPresent, Kind::kPresent},
      {"the first not there", "end 1 \r\n" + b + "end 0 \r\n", Kind::kAbsent, Kind::kPresent},
      {"cut in the second", a + "end 0 \r\n" + b, Kind::kPresent, Kind::kUnknown},
      // The first value's line in the second answer is no answer to the second.
      {"a line of the wrong value", a + "end 0 \r\n" + a + "end 0 \r\n", Kind::kPresent,
       Kind::kUnknown},
  };
  for (const auto& c : cases) {
    const std::vector<RegistryValue> answers =
        ReadQueryAnswers(c.text, {"A (TrueType)", "B (TrueType)"});
    // Stops here on a wrong count, since the lines below index both answers.
    ASSERT_EQ(answers.size(), 2u) << c.what;
    EXPECT_EQ(answers[0].kind, c.first) << c.what;
    EXPECT_EQ(answers[1].kind, c.second) << c.what;
  }
}

// The name itself holds "    REG_SZ    ". Splitting at the first such column would give the name
// "A" and the data "B (TrueType)    REG_SZ    a.ttf"; matching the whole name that was asked for
// gives a.ttf.
TEST(FontRegistrationRules, AValueNameMayHoldTheTypeColumn) {
  const std::string value = "A    REG_SZ    B (TrueType)";
  const RegistryValue answer =
      ReadQueryAnswer("    " + value + "    REG_SZ    a.ttf\r\n\r\nend 0 \r\n", value);
  EXPECT_EQ(answer.kind, RegistryValue::Kind::kPresent);
  EXPECT_EQ(answer.data, "a.ttf");
}

#if !defined(_WIN32)
/// Adding, deleting and restoring against the real stand-in interpreter on
/// a temporary drive C:, its registry file read back.
struct FontRegistrationTest : ::testing::Test {
  // The working folder is moved to `work` because Add passes its source as a bare file name and
  // the tests that edit a batch rewrite Open.bat there. The hook set last simply runs each batch;
  // a test that replaces it has to call Run itself, or nothing is executed.
  void SetUp() override {
    REQUIRE_TEST_FONTS();
    if (!testing::StandInInterpreter()) {
      GTEST_SKIP() << "needs the stand-in interpreter in $GLYPHDESK_BIN";
    }
    testing::UseStandInDrive(drive.path() / "c");
    fs::create_directories(fonts);
    fs::create_directories(work);
    fs::current_path(work);
    launcher.act = [this](const std::string&) { Run(); };
  }
  // The variable belongs to the whole process, so it is cleared before the temporary drive it
  // concerns goes away. This also runs after a skipped SetUp, where clearing an unset variable
  // does no harm.
  void TearDown() override { unsetenv("GLYPHDESK_DRIVE_C"); }
  // A file that cannot be opened reads as "", so ValueLine finds no value while the registry file
  // does not exist yet.
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  /// The registry's line of the value `name`, "" when it has none.
  std::string ValueLine(const std::string& name) const {
    const std::string registry = Bytes(drive.path() / "c/Windows/registry.reg");
    // The opening quote and the closing quote with "=" make the match whole: looking for
    // "GlyphDesk Probe Sans (TrueType)" cannot stop at the value of the collection, whose name
    // only begins alike.
    const std::string start = "\"" + name + "\"=";
    const size_t at = registry.find(start);
    if (at == std::string::npos) return "";
    return registry.substr(at, registry.find('\n', at) - at);
  }
  /// Puts the test font `font` in the work folder as `utf8_name` and adds it.
  MoveOutcome Add(const std::string& font, const std::string& utf8_name) {
    // The file on disk has the UTF-8 name while the code under test gets the same name in GBK. The
    // source stays in the work folder, since adding copies it.
    TempDir::WriteFile(work / utf8_name, Bytes(testing::TestFont(font)));
    return AddRegisteredFont(screen.runner(), testing::GbkOf(utf8_name), testing::GbkOf(utf8_name),
                             "");
  }

  /// Runs the batch file the launcher was given, through the stand-in.
  void Run() { platform::SystemProcessLauncher().RunAndWait(launcher.command_lines.back()); }

  // Must stay the first member: the paths below are built from it, and members are initialized in
  // the order of their declaration.
  TempDir drive;
  fs::path fonts = drive.path() / "c/Windows/Fonts";
  // SetUp does not create this folder. A test that deletes first relies on the deletion to make
  // it; one that puts kept files there by hand creates it itself.
  fs::path backup = drive.path() / "c/Users/tester/Application Data/Morvex/GlyphDesk/DFonts";
  fs::path work = drive.path() / "work";
  // Declared before `screen`, which is constructed from it.
  testing::RecordingLauncher launcher;
  testing::TestScreen screen{launcher};  // the runner clears the console around each batch
};

// Takes three fonts through the full round trip, with the registry line compared after each step.
// The first name combines Chinese characters, a space and a percent sign, which encoding, quoting
// and doubling must all bring through unchanged. The fonts share one drive and stay installed,
// which works because their value names differ.
TEST_F(FontRegistrationTest, AddDeleteAndRestoreKeepTheValueWithTheFile) {
  const struct {
    const char* font;
    const char* file;  // UTF-8
    const char* value;
  } cases[] = {
      {"GdProbe-Regular.ttf", "探针 1%.ttf", "GlyphDesk Probe Sans (TrueType)"},
      {"GdProbe.ttc", "GdProbe.ttc", "GlyphDesk Probe Sans & GlyphDesk Probe Sans Bold (TrueType)"},
      {"GdProbe-Outline.otf", "GdProbe-Outline.otf", "GlyphDesk Probe Outline (OpenType)"},
  };
  for (const auto& c : cases) {
    // The registry file holds UTF-8.
    const std::string line = "\"" + std::string(c.value) + "\"=\"" + c.file + "\"";
    const MoveOutcome added = Add(c.font, c.file);
    EXPECT_TRUE(added.moved) << c.file << ": " << testing::Utf8(added.reason.View());
    EXPECT_TRUE(fs::exists(fonts / c.file)) << c.file;
    EXPECT_EQ(ValueLine(c.value), line) << c.file;

    const MoveOutcome deleted = DeleteRegisteredFont(screen.runner(), testing::GbkOf(c.file));
    EXPECT_TRUE(deleted.moved) << c.file << ": " << testing::Utf8(deleted.reason.View());
    EXPECT_TRUE(fs::exists(backup / c.file)) << c.file;
    EXPECT_EQ(ValueLine(c.value), "") << c.file;

    const MoveOutcome restored = RestoreRegisteredFont(screen.runner(), testing::GbkOf(c.file));
    EXPECT_TRUE(restored.moved) << c.file << ": " << testing::Utf8(restored.reason.View());
    EXPECT_TRUE(fs::exists(fonts / c.file)) << c.file;
    EXPECT_EQ(ValueLine(c.value), line) << c.file;
  }
  // Three adds leave three sources; any batch or answer file left behind would raise the count.
  EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 3)
      << "the sources alone, no work file";
}

// A value belongs to the file its data names. Adding a second file of the same face is refused
// before the copy, and deleting a file takes the value away only when the data matches.
TEST_F(FontRegistrationTest, AnotherFontsValueIsNeverReplacedNorRemoved) {
  const std::string value = "GlyphDesk Probe Sans (TrueType)";
  ASSERT_TRUE(Add("GdProbe-Regular.ttf", "first.ttf").moved);

  // A second file of the same face: its value is the first one's.
  const MoveOutcome second = Add("GdProbe-Regular.ttf", "second.ttf");
  EXPECT_FALSE(second.moved);
  EXPECT_EQ(testing::Utf8(second.reason.View()), "注册表中已有同名字体。");
  EXPECT_FALSE(fs::exists(fonts / "second.ttf")) << "nothing is copied";
  EXPECT_EQ(ValueLine(value), "\"" + value + "\"=\"first.ttf\"");

  // A copy of the face put there by hand: deleting it leaves the value that
  // names the other file.
  TempDir::WriteFile(fonts / "by hand.ttf", Bytes(testing::TestFont("GdProbe-Regular.ttf")));
  // The face gives the same value name, but the planned data is "by hand.ttf" while the registry
  // says first.ttf. So the file goes and the value stays.
  EXPECT_TRUE(DeleteRegisteredFont(screen.runner(), "by hand.ttf").moved);
  EXPECT_EQ(ValueLine(value), "\"" + value + "\"=\"first.ttf\"");
}

TEST_F(FontRegistrationTest, AFontInUseStaysRegisteredAndTheLineSaysARestartFreesIt) {
  const std::string value = "GlyphDesk Probe Sans (TrueType)";
  ASSERT_TRUE(Add("GdProbe-Regular.ttf", "busy.ttf").moved);
  // The move is refused as the system refuses a file another program holds.
  launcher.act = [this](const std::string& batch) {
    // Finds the line that holds the move by searching back from it to the preceding line break. A
    // batch without a move leaves `at` at npos and runs unchanged.
    const size_t move = batch.find("\" move ");
    const size_t at = move == std::string::npos ? move : batch.rfind("\r\n", move);
    if (at != std::string::npos) {
      std::string changed = batch;
      // The replacement starts after the two bytes of the preceding line break and stops before
      // the next one, so both breaks stay and just this one line changes. No space stands before
      // ">>", because echo would write it into the message, which DeleteRegisteredFont compares as
      // a whole to choose the restart wording.
      const size_t end = changed.find("\r\n", at + 2);
      changed.replace(
          at + 2, end - at - 2,
          "echo " + testing::GbkOf("另一个程序正在使用此文件，进程无法访问。") + ">>Path.Txt");
      TempDir::WriteFile(work / "Open.bat", changed);
    }
    Run();
  };
  const MoveOutcome deleted = DeleteRegisteredFont(screen.runner(), "busy.ttf");
  EXPECT_FALSE(deleted.moved);
  EXPECT_EQ(testing::Utf8(deleted.reason.View()), "字体正在使用中，重新启动电脑后即可删除。");
  EXPECT_TRUE(fs::exists(fonts / "busy.ttf"));
  EXPECT_EQ(ValueLine(value), "\"" + value + "\"=\"busy.ttf\"");
}

// The target name is free when the checks run and taken by the time of the "ren". Neither the
// newcomer nor the registry may change then. The setup serves the three rows: kept.ttf lies in the
// backup folder for the restore, its value is free for the add, and bold.ttf is installed and
// registered for the delete.
TEST_F(FontRegistrationTest, AFontThatDoesNotTakeItsNameLeavesTheRegistryAsItWas) {
  const std::string value = "GlyphDesk Probe Sans (TrueType)";
  ASSERT_TRUE(Add("GdProbe-Regular.ttf", "kept.ttf").moved);
  ASSERT_TRUE(DeleteRegisteredFont(screen.runner(), "kept.ttf").moved);
  ASSERT_TRUE(Add("GdProbe-Bold.ttf", "bold.ttf").moved);
  const std::string bold = "GlyphDesk Probe Sans Bold (TrueType)";
  const std::string bold_line = "\"" + bold + "\"=\"bold.ttf\"";
  const struct {
    const char* what;
    fs::path newcomer;  // made just before the batch that holds the ren
    std::function<MoveOutcome()> act;
    std::string value, line;  // the registry's line of the value afterwards
  } cases[] = {
      {"an add", fonts / "new.ttf", [this] { return Add("GdProbe-Regular.ttf", "new.ttf"); }, value,
       ""},
      {"a restore", fonts / "kept.ttf",
       [this] { return RestoreRegisteredFont(screen.runner(), "kept.ttf"); }, value, ""},
      {"a delete", backup / "bold.ttf",
       [this] { return DeleteRegisteredFont(screen.runner(), "bold.ttf"); }, bold, bold_line},
  };
  for (const auto& c : cases) {
    // Records that a batch with a "ren" was reached. Without it, a refusal by the earlier checks
    // would also give moved == false and the row would prove nothing.
    bool made = false;
    launcher.act = [&](const std::string& batch) {
      if (!made && batch.find(" ren ") != std::string::npos) {
        TempDir::WriteFile(c.newcomer, "a newcomer");
        made = true;
      }
      Run();
    };
    const MoveOutcome outcome = c.act();
    EXPECT_TRUE(made) << c.what;
    EXPECT_FALSE(outcome.moved) << c.what;
    EXPECT_EQ(Bytes(c.newcomer), "a newcomer") << c.what;
    EXPECT_EQ(ValueLine(c.value), c.line) << c.what;
    fs::remove(c.newcomer);
  }
}

// Five kept files cover the ways a restore can end: two are registered, one is no font and moves
// without a value, one loses its value name to an earlier font of the list, and one to a value
// already in the registry.
TEST_F(FontRegistrationTest, RestoringEverythingRegistersEachFontAndReplacesNoValue) {
  // Installed by hand under another name: its value stands.
  TempDir::WriteFile(fonts / "other.ttf", Bytes(testing::TestFont("GdProbe-Bold.ttf")));
  const std::string bold = "GlyphDesk Probe Sans Bold (TrueType)";
  TempDir::WriteFile(drive.path() / "c/Windows/registry.reg",
                     "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows "
                     "NT\\CurrentVersion\\Fonts]\n\"" +
                         bold + "\"=\"other.ttf\"\n");
  fs::create_directories(backup);
  // The order matters: two.ttf comes before again.ttf and so gets the value they share. The
  // failure lines are expected in this order too.
  const std::pair<const char*, const char*> kept[] = {
      {"one.ttf", "GdProbe-1.ttf"},     {"two.ttf", "GdProbe-2.ttf"},
      {"again.ttf", "GdProbe-2.ttf"},    // the face of two.ttf
      {"bold.ttf", "GdProbe-Bold.ttf"},  // the face of other.ttf
      {"plain.ttf", "readme.ttf"},       // no font: restored, never registered
  };
  std::vector<std::string> names;
  for (const auto& [name, font] : kept) {
    TempDir::WriteFile(backup / name, Bytes(testing::TestFont(font)));
    names.emplace_back(name);
  }
  const RestoreAllOutcome outcome = RestoreAllRegisteredFonts(screen.runner(), names);
  // one.ttf, two.ttf and plain.ttf. The last counts as restored although it has no value, because
  // RegistryValueName gives none for it and its step asks nothing of the registry.
  EXPECT_EQ(outcome.moved, 3);
  ASSERT_EQ(outcome.failed_lines.size(), 2u);
  EXPECT_EQ(testing::Utf8(outcome.failed_lines[0].View()),
            "字体 again.ttf 没有恢复：注册表中已有同名字体。");
  EXPECT_EQ(testing::Utf8(outcome.failed_lines[1].View()),
            "字体 bold.ttf 没有恢复：注册表中已有同名字体。");
  for (const char* name : {"one.ttf", "two.ttf", "plain.ttf"}) {
    EXPECT_TRUE(fs::exists(fonts / name)) << name;
  }
  EXPECT_TRUE(fs::exists(backup / "again.ttf"));
  EXPECT_TRUE(fs::exists(backup / "bold.ttf"));
  EXPECT_EQ(ValueLine("GlyphDesk Probe Sans 1 (TrueType)"),
            "\"GlyphDesk Probe Sans 1 (TrueType)\"=\"one.ttf\"");
  EXPECT_EQ(ValueLine("GlyphDesk Probe Sans 2 (TrueType)"),
            "\"GlyphDesk Probe Sans 2 (TrueType)\"=\"two.ttf\"");
  EXPECT_EQ(ValueLine(bold), "\"" + bold + "\"=\"other.ttf\"");
}

// The outcome has two halves here: the file has moved, but the registry has not followed. The text
// must say both, and the value must stand as it did before the attempt.
TEST_F(FontRegistrationTest, ARegistryThatFailsAfterTheMoveIsSaidAsItIs) {
  // The registry's command fails (as on a full disk) once the file moved:
  // the line says the file moved and the registry did not follow.
  const std::string value = "GlyphDesk Probe Sans (TrueType)";
  const struct {
    const char* what;
    const char* breaks;  // the command that fails, made unknown
    std::function<std::string()> act;
    const char* line;  // UTF-8
    // Where the file must be afterwards: the backup folder for the delete, the fonts folder for
    // the restores. It points at the fixture's own paths.
    fs::path* file_in;
    // Tells whether the value exists before the action and, as the registry command fails, also
    // after it. It also picks the setup: an add, or a file put straight into the backup folder.
    bool registered;
  } cases[] = {
      {"delete", "reg delete",
       [this] {
         // The text is copied into a std::string while the temporary line it comes from still
         // exists.
         return std::string(
             DeletionLine("p.ttf", DeleteRegisteredFont(screen.runner(), "p.ttf")).View());
       },
       "字体 p.ttf 没有删除：字体已移走，但注册表中的登记没有删除。", &backup, true},
      {"restore", "regedit /s",
       [this] {
         return std::string(
             RestoringLine("p.ttf", RestoreRegisteredFont(screen.runner(), "p.ttf")).View());
       },
       "字体 p.ttf 没有恢复：字体已移回字体库，但没有登记到注册表中。", &fonts, false},
      {"restore-all", "regedit /s",
       [this] {
         return std::string(
             RestoreAllLine(RestoreAllRegisteredFonts(screen.runner(), {"p.ttf"})).View());
       },
       "已恢复 0 个字体，1 个没有恢复：1 个已移回但没有登记", &fonts, false},
  };
  for (const auto& c : cases) {
    // Wipes the registry file and both font folders, so p.ttf and its value from the row before
    // cannot decide this one.
    fs::remove_all(drive.path() / "c");
    fs::create_directories(fonts);
    fs::create_directories(backup);
    // The plain hook has to be back before Add, or the setup would run through the edited batches
    // of the previous row.
    launcher.act = [this](const std::string&) { Run(); };
    if (c.registered) {
      ASSERT_TRUE(Add("GdProbe-Regular.ttf", "p.ttf").moved) << c.what;
    } else {
      TempDir::WriteFile(backup / "p.ttf", Bytes(testing::TestFont("GdProbe-Regular.ttf")));
    }
    launcher.act = [&](const std::string& batch) {
      std::string changed = batch;
      const size_t at = changed.find(c.breaks);
      // Three letters are enough: "reg delete" becomes "xyz delete" and "regedit /s" becomes
      // "xyzedit /s", commands the interpreter does not know. The rest of the batch is untouched,
      // so the move before it still takes place.
      if (at != std::string::npos) changed.replace(at, 3, "xyz");
      TempDir::WriteFile(work / "Open.bat", changed);
      Run();
    };
    EXPECT_EQ(testing::Utf8(c.act()), c.line) << c.what;
    EXPECT_TRUE(fs::exists(*c.file_in / "p.ttf")) << c.what;
    // After the failed delete the line must still be there; after the failed restores there must
    // be none.
    EXPECT_EQ(ValueLine(value).empty(), !c.registered) << c.what;
  }
}

// The access check comes before the plan is made, so a registry that cannot be written stops the
// add while the fonts folder is still untouched.
TEST_F(FontRegistrationTest, NoAccessRefusesBeforeAnythingChanges) {
  // The registry file cannot be written where a folder stands under its name.
  fs::create_directories(drive.path() / "c/Windows/registry.reg");
  const MoveOutcome added = Add("GdProbe-Regular.ttf", "probe.ttf");
  EXPECT_FALSE(added.moved);
  // Looks for the word "administrator", which both machine-wide refusals contain, the one for the
  // folder and the one for the key. The check therefore does not tell which of the two was given.
  EXPECT_NE(testing::Utf8(added.reason.View()).find("管理员"), std::string::npos);
  EXPECT_FALSE(fs::exists(fonts / "probe.ttf"));
}
#endif  // !_WIN32

}  // namespace
}  // namespace glyphdesk
