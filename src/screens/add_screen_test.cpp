/*
 * Drives the add screen with typed GBK keys and compares what it leaves in the fonts folder, on
 * the screen rows and in the recorded batch files. Two tests work on plain text alone: the name
 * taken from a path, and the batch line built for a copy. The others share a fixture that is
 * compiled off Windows only. Its keys go through AddFontsScreen, and the batch files that result
 * reach the launcher's act hook, which runs them on a temporary drive. Files, registry values and
 * recorded batches persist from one Run to the next within a test, so a test that counts anew
 * clears them first.
 */
#include "screens/add_screen.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include "batch/command_runner.h"
#include "moves/font_moves.h"
#include "support/screen.h"
#include "support/standin_drive.h"
#include "support/temp_dir.h"
#include "support/test_fonts.h"

namespace glyphdesk {
namespace {

namespace fs = std::filesystem;
using testing::GbkOf;
using testing::RecordingLauncher;
using testing::TempDir;
using testing::TestScreen;
using testing::Utf8;

// Must equal the six texts of Instruction() in order, the prompt included. They fill rows 1 to 6
// on a fresh screen and rows 2 to 7 once a status line stands on row 1.
const std::vector<std::string> kInstructions = {
    "①若 微软雅黑.TFF 字体在E盘，则输入“E:\\微软雅黑.TFF”",
    "②软件支持字体文件的拖动",
    "③软件不确认文件路径的合法性",
    "④按 Ctrl+P 组合键返回主页面",
    "⑤按 Enter 回车 键确认加载",
    "请输入（拖动）待添加字体的位置与名称：",
};

// With "E:a.ttf" the scan meets no separator, so the start stays at 2, behind the colon. For 乗乗 a
// scan byte by byte would stop at the fourth byte and return an empty name; stepping over the byte
// after each lead byte keeps the start at 0 and the name whole.
TEST(AddScreenRules, TheNameIsWhatFollowsTheLastSeparator) {
  const struct {
    std::string path, name;
  } cases[] = {
      {GbkOf("E:\\微软雅黑.TFF"), GbkOf("微软雅黑.TFF")},
      {"E:\\My Fonts\\a b.ttf", "a b.ttf"},
      {"a.ttf", "a.ttf"},
      {"E:\\fonts\\", ""},
      {"/home/me/My Fonts/a.ttf", "a.ttf"},
      {"E:a.ttf", "a.ttf"},
      // The second byte of 乗 is the byte of a backslash.
      {"E:\\" + GbkOf("乗.ttf"), GbkOf("乗.ttf")},
      {GbkOf("乗乗"), GbkOf("乗乗")},
  };
  for (const auto& c : cases) EXPECT_EQ(FileNameOf(c.path), c.name) << c.path;
}

// Inside double quotes the interpreter takes & ^ ( ) | < > as plain text, but it still expands
// percent signs, so only those change: 100%\%windir% becomes 100%%\%%windir%%.
TEST(AddScreenRules, ThePathIsOneOperandOfTheCopyUnderAWorkName) {
  const struct {
    std::string path, operand;
  } cases[] = {
      {GbkOf("E:\\微软雅黑.TFF"), GbkOf("\"E:\\微软雅黑.TFF\"")},
      {"E:\\My Fonts\\a.ttf", "\"E:\\My Fonts\\a.ttf\""},
      {"E:\\100%\\%windir%&b.ttf", "\"E:\\100%%\\%%windir%%&b.ttf\""},
      {"E:\\a^b(c)!|<>.ttf", "\"E:\\a^b(c)!|<>.ttf\""},
  };
  for (const auto& c : cases) {
    const std::string name = FileNameOf(c.path);
    // The source goes in already quoted, while the folder is given raw: its %windir% must keep
    // single percent signs, because the interpreter is meant to expand that one.
    const std::vector<std::string> lines =
        PlacementLines(QuotedOperand(c.path), "%windir%\\fonts", name, "~W.tmp", true);
    // An assertion that ends the test, since lines[0] below may not be read from an empty vector.
    ASSERT_EQ(lines.size(), 1u);
    // The steps are chained by && so that each runs only when the one before succeeded. The file
    // bears the work name ~W.tmp until the copy is complete, and ren, which does not overwrite,
    // gives it its final name last. Error texts are appended to Path.Txt.
    EXPECT_EQ(lines[0], "if not exist \"%windir%\\fonts\\~W.tmp\" copy " + c.operand +
                            " \"%windir%\\fonts\\~W.tmp\" >nul 2>>Path.Txt && attrib -r "
                            "\"%windir%\\fonts\\~W.tmp\" >nul 2>>Path.Txt && ren "
                            "\"%windir%\\fonts\\~W.tmp\" " +
                            QuotedOperand(name) + " 2>>Path.Txt")
        << c.path;
  }
}

#if !defined(_WIN32)
/// The add screen against the real stand-in interpreter on a temporary
/// drive C:, with the source files in a folder of the host.
struct AddScreenTest : ::testing::Test {
  // A skip ends SetUp at once and the test body does not run. The work folder becomes the current
  // directory, so a path typed without a folder is looked up there, and the tests can check that
  // no work file stays behind.
  void SetUp() override {
    REQUIRE_TEST_FONTS();
    if (!testing::StandInInterpreter()) {
      GTEST_SKIP() << "needs the stand-in interpreter in $GLYPHDESK_BIN";
    }
    testing::UseStandInDrive(drive.path() / "c");
    fs::create_directories(fonts);
    fs::create_directories(work);
    fs::create_directories(sources);
    fs::current_path(work);
    // Called with the text of each batch file. The launcher has recorded the command line by then,
    // so the last entry is the one to run, and RunAndWait lets it finish before the screen goes
    // on.
    launcher.act = [this](const std::string& batch) {
      if (copy_from && batch.find("\" copy ") != std::string::npos) {
        // The copy takes another source, as a copy that fails part way would.
        std::string changed = batch;
        // The searched text is 8 characters long, so the position lands just behind the opening
        // quote of the source. The next quote closes it, and only the path between the two is
        // replaced.
        const size_t at = changed.find("\" copy \"") + 8;
        const size_t end = changed.find('"', at);
        // The sources folder has a percent sign in its name, which quotes do not protect in a
        // batch file, so the path needs its literal form.
        changed.replace(at, end - at, LiteralBatchText(*copy_from));
        TempDir::WriteFile(work / "Open.bat", changed);
      }
      platform::SystemProcessLauncher().RunAndWait(launcher.command_lines.back());
    };
  }
  // Environment variables belong to the process, not to the fixture, so one left set would reach
  // the tests that run later.
  void TearDown() override { unsetenv("GLYPHDESK_DRIVE_C"); }

  /// Types `keys`, then Ctrl+P, and runs the screen until it returns.
  void Run(const std::string& keys) {
    // "\x10" is Ctrl+P, the only way out of the screen's loop; without it the screen would go on
    // reading after the last line. Each Run begins with no status line, but with the files earlier
    // runs left.
    screen.Type(keys + "\x10");
    AddFontsScreen(screen.io());
  }
  /// A font file at `path`: one of the test fonts, each file of a test
  /// another (so that their registry values differ), with `bytes` behind it
  /// to tell the files apart.
  void WriteFont(const fs::path& path, const std::string& bytes) {
    // The faces are taken in turn, so the fifth font a test writes has the face of the first.
    static const char* const kFaces[] = {"GdProbe-Regular.ttf", "GdProbe-Bold.ttf", "GdProbe.ttc",
                                         "GdProbe-Outline.otf"};
    const std::string font = Bytes(testing::TestFont(kFaces[fonts_written++ % 4]));
    TempDir::WriteFile(path, font + bytes);
    // Keyed by file name without its folder, so that Marker finds the size for the copy in the
    // fonts folder as well as for the source. A second font of the same name replaces the entry.
    font_sizes[path.filename().string()] = font.size();
  }
  /// A source font file named `utf8_name`, `bytes` behind its font; its path
  /// as typed.
  std::string Source(const std::string& utf8_name, const std::string& bytes) {
    WriteFont(sources / utf8_name, bytes);
    return GbkOf((sources / utf8_name).string());
  }
  /// A source file named `utf8_name` holding `bytes` alone.
  std::string RawSource(const std::string& utf8_name, const std::string& bytes) {
    // Leaves font_sizes alone, so for a name that only this method wrote, Marker returns the
    // file's entire contents.
    TempDir::WriteFile(sources / utf8_name, bytes);
    return GbkOf((sources / utf8_name).string());
  }
  std::vector<std::string> Fonts() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(fonts)) {
      names.push_back(entry.path().filename().string());
    }
    // Directory order is unspecified. Sorting goes by byte value, so capitals come first:
    // PROBE.FON stands before probe.ttf in an expected list.
    std::sort(names.begin(), names.end());
    return names;
  }
  // A file that cannot be opened reads as empty, so a missing copy shows up as a failed
  // comparison.
  static std::string Bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  /// The bytes of a font file this test wrote, behind its font.
  std::string Marker(const fs::path& path) const {
    const std::string bytes = Bytes(path);
    const auto size = font_sizes.find(path.filename().string());
    // A file shorter than its font is returned whole, because substr would throw on a start behind
    // the end. A copy cut short therefore fails the comparison and shows its bytes.
    return size == font_sizes.end() || bytes.size() < size->second ? bytes
                                                                   : bytes.substr(size->second);
  }
  std::vector<std::string> Rows(int first, int last) const {
    std::vector<std::string> rows;
    for (int row = first; row <= last; ++row) rows.push_back(screen.Row(row));
    return rows;
  }
  /// The sources the copies of the batch files took, as operands.
  std::vector<std::string> CopyCommands() const {
    // Each match starts at the quote that closes the work name, and the source's own opening quote
    // stands 7 characters on. In "W" copy "a.ttf" "W" the match is at 2, the operand runs from 9
    // to the quote at 15, and those 7 characters are returned with both quotes.
    std::vector<std::string> copies;
    for (const std::string& batch : launcher.batches) {
      for (size_t at = batch.find("\" copy "); at != std::string::npos;
           at = batch.find("\" copy ", at + 1)) {
        const size_t end = batch.find("\" ", at + 8);
        copies.push_back(batch.substr(at + 7, end + 1 - (at + 7)));
      }
    }
    return copies;
  }
  // The form CopyCommands returns for `path`: quoted, its percent signs doubled.
  static std::string CopyCommand(const std::string& path) { return QuotedOperand(path); }

  // Members are initialised in the order they are declared, so the drive must stand before the
  // three paths built from it, and the launcher before the screen that is given it.
  TempDir drive;
  fs::path fonts = drive.path() / "c/Windows/Fonts";
  fs::path work = drive.path() / "work";
  // Two-byte characters, blanks, a percent sign and an ampersand in the folder's name put the
  // quoting to the test with every source path, however plain the file's own name is.
  fs::path sources = drive.path() / "字体 100% & co";
  // While it is empty, batch files run as they were written; when set, it is the GBK path the copy
  // reads from in place of the typed one.
  std::optional<std::string> copy_from;
  int fonts_written = 0;
  std::map<std::string, size_t> font_sizes;
  RecordingLauncher launcher;
  TestScreen screen{launcher};
};

TEST_F(AddScreenTest, AFileIsCopiedWholeAndNamedOnRowOne) {
  const std::string path = Source("微软雅黑 1%.TFF", "font bytes");
  Run(path + "\r");
  EXPECT_EQ(Fonts(), std::vector<std::string>{"微软雅黑 1%.TFF"});
  EXPECT_EQ(Marker(fonts / "微软雅黑 1%.TFF"), "font bytes");
  EXPECT_EQ(CopyCommands(), std::vector<std::string>{CopyCommand(path)});
  EXPECT_EQ(screen.Row(1), "成功将 微软雅黑 1%.TFF 字体加入系统字体库！");
  EXPECT_EQ(Rows(2, 7), kInstructions);
  // With a status line the instructions start on row 2, and 2 + 6 puts the entry on row 8. The
  // Ctrl+P that ended the run shows there.
  EXPECT_EQ(screen.Row(8), "\x10") << "the second pass reads on row 8";
  EXPECT_TRUE(fs::is_empty(work)) << "no work file is left";
  EXPECT_TRUE(fs::exists(sources / "微软雅黑 1%.TFF")) << "the source stays";
}

TEST_F(AddScreenTest, TheEuroSignIsACharacterOfOneByte) {
  // 0x80 then "." : were 0x80 taken for the first of two bytes, the name
  // would lose its dot.
  const std::string path = Source("a€.ttf", "euro");
  // Makes sure the conversion gives the one byte 0x80; with another form of the sign the test
  // would pass without touching the case it is for.
  ASSERT_NE(path.find("a\x80.ttf"), std::string::npos);
  Run(path + "\r");
  EXPECT_EQ(Fonts(), std::vector<std::string>{"a€.ttf"});
  EXPECT_EQ(screen.Row(1), "成功将 a€.ttf 字体加入系统字体库！");
}

TEST_F(AddScreenTest, QuotesAtTheEndsAreTheOperandsOwn) {
  for (const char* form : {"%s", "\"%s\"", "\"%s", "%s\""}) {
    // The four forms name the same file, and a name the fonts folder already holds is refused, so
    // each form needs an empty folder.
    fs::remove_all(fonts);
    fs::create_directories(fonts);
    const std::string path = Source("My Font.ttf", "abc");
    std::string line = form;
    // The path is put in by replacement, not by a format function, so the percent sign in its
    // folder stays plain text.
    line.replace(line.find("%s"), 2, path);
    Run(line + "\r");
    EXPECT_EQ(Fonts(), std::vector<std::string>{"My Font.ttf"}) << line;
    EXPECT_EQ(screen.Row(1), "成功将 My Font.ttf 字体加入系统字体库！") << line;
    EXPECT_EQ(CopyCommands().back(), CopyCommand(path)) << line;
  }
}

TEST_F(AddScreenTest, AFileOfTheCurrentDirectoryIsNamedWhole) {
  // Lies in the work folder, the current directory since SetUp, because the typed name has no
  // folder of its own.
  WriteFont(work / "a&b.ttf", "x");
  Run("a&b.ttf\r");
  EXPECT_EQ(Fonts(), std::vector<std::string>{"a&b.ttf"});
  EXPECT_EQ(screen.Row(1), "成功将 a&b.ttf 字体加入系统字体库！");
}

TEST_F(AddScreenTest, WhatIsNotAddedIsSaidAndChangesNothing) {
  // In capitals, while the case below offers kept.ttf: the name must count as taken regardless of
  // case, even where the host would keep both files.
  TempDir::WriteFile(fonts / "KEPT.TTF", "the installed one");
  const struct {
    const char* what;
    std::string line;
    std::string row1;
    bool copy_tried;
  } cases[] = {
      {"a missing file", GbkOf((sources / "nothere.ttf").string()),
       "未能将 nothere.ttf 字体加入系统字体库：系统找不到指定的文件。", false},
      {"a missing folder", GbkOf((drive.path() / "none/a.ttf").string()),
       "未能将 a.ttf 字体加入系统字体库：系统找不到指定的文件。", false},
      {"a trailing backslash names no file", "C:\\Windows\\",
       "未能将  字体加入系统字体库：路径没有指明文件。", false},
      {"a folder is not a font file", GbkOf(sources.string()),
       "未能将 字体 100% & co 字体加入系统字体库：路径指向的是文件夹，不是文件。", false},
      {"a name the fonts folder holds", Source("kept.ttf", "a new one"),
       "未能将 kept.ttf 字体加入系统字体库：系统字体库中已有同名文件。", false},
      {"a wildcard", GbkOf((sources / "*.ttf").string()),
       "未能将 *.ttf 字体加入系统字体库：路径含有通配符。", false},
      {"half a character", GbkOf((sources / "x").string()) + "\x81%windir%/a.ttf",
       "未能将 a.ttf 字体加入系统字体库：路径含有无效字符。", false},
      {"a line feed", Source("a.ttf", "a") + "\ndel x",
       "未能将 a.ttf?del x 字体加入系统字体库：路径含有控制字符。", false},
      {"a text file named .ttf", RawSource("readme.ttf", "not a font\r\n"),
       "未能将 readme.ttf 字体加入系统字体库：文件不是系统能够加载的字体。", false},
      {"a truncated font", RawSource("cut.ttf", Bytes(testing::TestFont("GdProbe-Truncated.ttf"))),
       "未能将 cut.ttf 字体加入系统字体库：文件不是系统能够加载的字体。", false},
      // Kinds the system does not install are named, whatever the file's
      // name says.
      {"a WOFF", RawSource("w1.ttf", Bytes(testing::TestFont("GdProbe-Web-woff.ttf"))),
       "未能将 w1.ttf 字体加入系统字体库：文件是 WOFF 网页字体，系统不能安装。", false},
      {"a WOFF2", RawSource("w2.woff2", Bytes(testing::TestFont("GdProbe-Web-woff2.ttf"))),
       "未能将 w2.woff2 字体加入系统字体库：文件是 WOFF2 网页字体，系统不能安装。", false},
      {"an EOT", RawSource("e.eot", Bytes(testing::TestFont("GdProbe-Web-eot.ttf"))),
       "未能将 e.eot 字体加入系统字体库：文件是 EOT 网页字体，系统不能安装。", false},
      {"an SVG font", RawSource("s.svg", Bytes(testing::TestFont("GdProbe-Web-svg.ttf"))),
       "未能将 s.svg 字体加入系统字体库：文件是 SVG 字体，系统不能安装。", false},
      {"a PCF", RawSource("p.pcf", Bytes(testing::TestFont("GdProbe-X11-pcf.ttf"))),
       "未能将 p.pcf 字体加入系统字体库：文件是 PCF 点阵字体，系统不能安装。", false},
      {"a BDF", RawSource("b.bdf", Bytes(testing::TestFont("GdProbe-X11-bdf.ttf"))),
       "未能将 b.bdf 字体加入系统字体库：文件是 BDF 点阵字体，系统不能安装。", false},
      {"Type 1 outlines", RawSource("t.pfb", Bytes(testing::TestFont("GdProbe-Type1-pfb.ttf"))),
       "未能将 t.pfb 字体加入系统字体库：Type 1 字体要 .pfm/.pfb 成对安装，不支持。", false},
  };
  Source("inside.ttf", "so that the folder holds a file");
  // The table's initialisers have written their source files by now, so a refusal comes from the
  // entry itself, except in the two cases that name a missing path. In the half character, 0x81
  // opens a two-byte character that "%" cannot complete. The path ending in a backslash has an
  // empty name, hence the two blanks side by side in its message.
  for (const auto& c : cases) {
    launcher.batches.clear();
    Run(c.line + "\r");
    // Compares the beginning of the row only, so text after the expected part does not fail the
    // case.
    EXPECT_EQ(screen.Row(1).substr(0, c.row1.size()), c.row1) << c.what;
    EXPECT_EQ(CopyCommands().empty(), !c.copy_tried) << c.what;
    EXPECT_EQ(Fonts(), std::vector<std::string>{"KEPT.TTF"}) << c.what;
    // The list of names would look the same after an overwrite, so the contents are compared too.
    EXPECT_EQ(Bytes(fonts / "KEPT.TTF"), "the installed one") << c.what;
    EXPECT_TRUE(fs::is_empty(work)) << c.what;
    EXPECT_EQ(screen.Row(8), "\x10") << c.what;
  }
}

// A web font of a family is no font of it: it neither takes the family's
// value nor keeps the real font out. A bitmap font file is added under its
// module's description.
TEST_F(AddScreenTest, ABitmapFontIsRegisteredAndAWebFontTakesNoValue) {
  const fs::path registry = drive.path() / "c/Windows/registry.reg";
  // The order counts: the web font goes first, so a registry value taken by it would already be
  // there when probe.ttf of the same family arrives.
  const struct {
    const char* file;
    const char* test_font;
    const char* row1;
  } steps[] = {
      {"probe.woff", "GdProbe-Web-woff.ttf",
       "未能将 probe.woff 字体加入系统字体库：文件是 WOFF 网页字体，系统不能安装。"},
      {"probe.ttf", "GdProbe-Regular.ttf", "成功将 probe.ttf 字体加入系统字体库！"},
      {"PROBE.FON", "GdProbe.fon", "成功将 PROBE.FON 字体加入系统字体库！"},
  };
  for (const auto& step : steps) {
    Run(RawSource(step.file, Bytes(testing::TestFont(step.test_font))) + "\r");
    EXPECT_EQ(screen.Row(1), step.row1) << step.file;
  }
  EXPECT_EQ(Fonts(), (std::vector<std::string>{"PROBE.FON", "probe.ttf"}));
  const std::string values = Bytes(registry);
  EXPECT_NE(values.find("\"GlyphDesk Probe Sans (TrueType)\"=\"probe.ttf\""), std::string::npos)
      << values;
  EXPECT_NE(values.find("\"GdProbe 10 (VGA res)\"=\"PROBE.FON\""), std::string::npos) << values;
  EXPECT_EQ(values.find("woff"), std::string::npos) << values;
}

TEST_F(AddScreenTest, AnEntryNoCommandCouldCarryCopiesNothing) {
  // Each entry names, if taken as it could be changed, a file that is there.
  const std::string plain = Source("a.ttf", "a");
  // On the host a backslash is an ordinary byte of a name, so this is one file called a\b.ttf, not
  // a file b.ttf in a folder a.
  const std::string slashed = Source("a\\b.ttf", "b");
  const std::string quoted = Source("a \"b\" c.ttf", "c");
  Source("b", "b");
  const struct {
    const char* what;
    std::string before, after;  // a character with no GBK form between them
    bool no_form;
    std::string row1;
  } cases[] = {
      {"a character with no GBK form", plain.substr(0, plain.size() - 4), ".ttf", true,
       "路径含有无法用 GBK 表示的字符，没有加入任何字体。"},
      {"a backslash in a host path", slashed, "", false,
       "Linux 路径含有反斜杠，命令会读成另一路径，没有加入任何字体。"},
      {"a double quote in one dropped path", "'" + quoted + "'", "", false,
       "路径含有双引号，命令无法传递，没有加入任何字体。"},
      {"blanks and double quotes", "  \"\"", "", false,
       "路径含有双引号，命令无法传递，没有加入任何字体。"},
  };
  for (const auto& c : cases) {
    launcher.batches.clear();
    screen.Type(c.before);
    // Queued between the two halves of the path. If the character were silently dropped, the
    // halves would join into the path of a.ttf, which exists, and the wrong file would be copied.
    if (c.no_form) screen.device().QueueEvent({.text = platform::InputText::kNoGbkForm});
    Run(c.after + "\r");
    EXPECT_EQ(screen.Row(1), c.row1) << c.what;
    // Stricter than looking for copies: not even a check may be run for these entries.
    EXPECT_TRUE(launcher.batches.empty()) << c.what << ": no command runs";
    EXPECT_TRUE(fs::is_empty(fonts)) << c.what;
  }
}

TEST_F(AddScreenTest, ACopyThatArrivesInPartIsNoSuccessAndIsTakenAway) {
  const std::string path = Source("big 1%.ttf", "0123456789");
  // The typed source is a whole font and passes the checks before the copy; the copy command then
  // succeeds, but with five other bytes. Only the check after the copy can tell.
  copy_from = RawSource("part.bin", "01234");
  Run(path + "\r");
  EXPECT_EQ(screen.Row(1), "未能将 big 1%.ttf 字体加入系统字体库：文件没有完整复制。");
  EXPECT_EQ(Fonts(), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty(work));

  // A copy that fails gives its own reason, and leaves no work file.
  copy_from = GbkOf((sources / "gone.bin").string());
  // The typed file still exists, so the failure comes from the copy command itself. This run also
  // relies on the first having left nothing under the name, or it would be refused as a duplicate.
  Run(path + "\r");
  EXPECT_EQ(screen.Row(1), "未能将 big 1%.ttf 字体加入系统字体库：系统找不到指定的文件。");
  EXPECT_EQ(Fonts(), std::vector<std::string>{});
  EXPECT_TRUE(fs::is_empty(work));
}

TEST_F(AddScreenTest, ANewcomerUnderTheNameIsNeverReplaced) {
  // The file arrives after the check, as another program's would.
  const std::string path = Source("new.ttf", "ours");
  // Replaces the hook of SetUp. The other file appears just before the batch file runs, when the
  // name has already been found free. The batch line tests only for the work name, so the copy
  // goes ahead and ren is the step that fails, which is the message expected on row 1.
  launcher.act = [this](const std::string& batch) {
    if (batch.find("\" copy ") != std::string::npos) {
      TempDir::WriteFile(fonts / "NEW.TTF", "theirs");
    }
    platform::SystemProcessLauncher().RunAndWait(launcher.command_lines.back());
  };
  Run(path + "\r");
  EXPECT_EQ(Fonts(), std::vector<std::string>{"NEW.TTF"}) << "no work file stays";
  EXPECT_EQ(Bytes(fonts / "NEW.TTF"), "theirs");
  EXPECT_EQ(screen.Row(1), "未能将 new.ttf 字体加入系统字体库：存在一个重名文件，或是找不到文件。");
  EXPECT_TRUE(fs::is_empty(work));
}

// Several files dropped at once onto a terminal: each path in single quotes.
TEST_F(AddScreenTest, EachQuotedPathIsCopiedByItsOwnCommand) {
  const std::string a = Source("a b.ttf", "a");
  const std::string b = Source("c&d.ttf", "cd");
  Run("'" + a + "' '" + b + "' \r");
  EXPECT_EQ(Fonts(), (std::vector<std::string>{"a b.ttf", "c&d.ttf"}));
  // The operands must come in the order the paths were typed.
  EXPECT_EQ(CopyCommands(), (std::vector<std::string>{CopyCommand(a), CopyCommand(b)}));
  EXPECT_EQ(screen.Row(1), "成功将 2 个字体加入系统字体库！");

  // With mixed outcomes the row gives both counts, then the name and reason of the first file not
  // added.
  Run("'" + Source("e.ttf", "e") + "' '" + GbkOf((sources / "nothere.ttf").string()) + "'\r");
  EXPECT_EQ(screen.Row(1), "已加入 1 个字体，1 个未加入（nothere.ttf：系统找不到指定的文件。）");
  EXPECT_EQ(Fonts(), (std::vector<std::string>{"a b.ttf", "c&d.ttf", "e.ttf"}));

  // Double quotes split nothing here, where they may be bytes of a name: the
  // line is one path that no command can carry.
  launcher.batches.clear();
  Run("\"" + Source("f.ttf", "f") + "\" \"" + Source("g.ttf", "g") + "\"\r");
  EXPECT_EQ(screen.Row(1), "路径含有双引号，命令无法传递，没有加入任何字体。");
  EXPECT_TRUE(launcher.batches.empty());
}

TEST_F(AddScreenTest, NothingIsCopiedForAnEmptyOrACutLine) {
  const struct {
    const char* what;
    std::string keys;
    std::vector<std::string> rows;  // rows 1 and 7
  } cases[] = {
      {"Ctrl+P at once", "", {kInstructions[0], "\x10"}},
      {"Enter at once", "\r", {kInstructions[0], "\x10"}},
      {"spaces", "   \r", {kInstructions[0], "\x10"}},
      {"spaces in quotes", "\"  \"\r", {kInstructions[0], "\x10"}},
  };
  // No status line is set in these cases, so the instructions stay on row 1 and the entry on row
  // 7, which is 1 + 6. Blanks between double quotes count as an empty entry, whereas blanks
  // followed by two double quotes are refused with a message in
  // AnEntryNoCommandCouldCarryCopiesNothing.
  for (const auto& c : cases) {
    launcher.batches.clear();
    Run(c.keys);
    EXPECT_TRUE(launcher.Commands().empty()) << c.what;
    EXPECT_EQ(screen.Row(1), c.rows[0]) << c.what;
    EXPECT_EQ(screen.Row(7), c.rows[1]) << c.what;
    EXPECT_TRUE(Fonts().empty()) << c.what;
  }
}

// A drop is any number of paths; 255 bytes is the most of each one.
TEST_F(AddScreenTest, ADropOfManyFilesAddsEachAndALongPathIsRefusedAlone) {
  std::string line;
  std::vector<std::string> names;
  for (int number = 1; number <= 12; ++number) {
    const std::string name = "drop " + std::to_string(number) + ".ttf";
    const std::string font = Bytes(testing::TestFont("GdProbe-" + std::to_string(number) + ".ttf"));
    line += "'" + RawSource(name, font) + "' ";
    names.push_back(name);
  }
  // Guards the point of the test: the line as a whole must exceed 255 bytes, to show that the
  // limit holds for each path and not for their sum.
  ASSERT_GT(line.size(), 255u);
  Run(line + "\r");
  std::sort(names.begin(), names.end());
  EXPECT_EQ(Fonts(), names);
  EXPECT_EQ(screen.Row(1), "成功将 12 个字体加入系统字体库！");

  // The name has 204 bytes and fits by itself; with its folder of 100 more the path passes 255.
  // The file holds no font either, so the expected reason also shows that the length is judged
  // first.
  const std::string long_name = std::string(200, 'y') + ".ttf";
  fs::create_directories(sources / std::string(100, 'z'));
  const std::string long_path = RawSource(std::string(100, 'z') + "/" + long_name, "y");
  ASSERT_GT(long_path.size(), 255u);
  const std::string short_path =
      RawSource("last.ttf", Bytes(testing::TestFont("GdProbe-Regular.ttf")));
  Run("'" + long_path + "' '" + short_path + "'\r");
  // Row gives UTF-8, so 44 counts bytes: 41 up to and including the opening bracket, where each
  // Chinese character or wide mark takes three, then three letters y.
  EXPECT_EQ(screen.Row(1).substr(0, 44), "已加入 1 个字体，1 个未加入（yyy");
  EXPECT_NE(screen.Row(1).find("：路径超过 255 字节。）"), std::string::npos) << screen.Row(1);
  EXPECT_TRUE(fs::exists(fonts / "last.ttf"));
  EXPECT_FALSE(fs::exists(fonts / long_name));
}

// fontconfig's cache takes seconds to write: it is brought up to date once
// for a line that added any fonts, after its last batch file, and not at all
// for one that added none. A stand-in fc-cache counts the runs.
TEST_F(AddScreenTest, TheFontCacheIsRefreshedOncePerLine) {
  const fs::path bin = drive.path() / "bin";
  const fs::path log = drive.path() / "fc-cache.log";
  // Writes one line to the log for each run, whatever its arguments, so the number of lines is the
  // number of refreshes.
  TempDir::WriteFile(bin / "fc-cache", "#!/bin/sh\necho \"$@\" >>'" + log.string() + "'\n");
  fs::permissions(bin / "fc-cache", fs::perms::owner_all);
  const std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
  // Placed in front of the old PATH so that this fc-cache is found before an installed one, while
  // the other programs are still found.
  setenv("PATH", (bin.string() + ":" + path).c_str(), 1);
  setenv("GLYPHDESK_FONTS", fonts.c_str(), 1);
  // A log that does not exist yet gives no lines and counts as 0.
  const auto runs = [&log] {
    std::ifstream in(log);
    int lines = 0;
    for (std::string line; std::getline(in, line);) ++lines;
    return lines;
  };
  std::string drop;
  for (int number = 1; number <= 3; ++number) {
    const std::string name = "cached " + std::to_string(number) + ".ttf";
    drop +=
        "'" +
        RawSource(name, Bytes(testing::TestFont("GdProbe-" + std::to_string(number) + ".ttf"))) +
        "' ";
  }
  Run(drop + "\r");
  EXPECT_EQ(screen.Row(1), "成功将 3 个字体加入系统字体库！");
  EXPECT_EQ(runs(), 1) << "one refresh for the line's three fonts";
  Run("'" + RawSource("readme.ttf", "not a font\r\n") + "'\r");
  EXPECT_EQ(runs(), 1) << "none for a line that added nothing";
  // Both variables are put back for later tests. The checks above are of the kind that lets the
  // test go on, so a failed one does not skip this.
  setenv("PATH", path.c_str(), 1);
  unsetenv("GLYPHDESK_FONTS");
}

TEST_F(AddScreenTest, ALongStatusLineKeepsToItsRow) {
  const std::string name = std::string(90, 'n') + ".ttf";
  Run(Source(name, "x") + "\r");
  EXPECT_EQ(Fonts(), std::vector<std::string>{name});
  // The text before the name takes 7 columns, the 49 letters and three dots 52, and the text after
  // it 21, together 80.
  EXPECT_EQ(screen.Row(1), "成功将 " + std::string(49, 'n') + "... 字体加入系统字体库！")
      << "only the name is cut";
  EXPECT_EQ(Rows(2, 7), kInstructions);
}

TEST_F(AddScreenTest, ALongNameIsCopiedWholeOrRefusedBeforeAnyCommand) {
  std::string chinese;
  for (int i = 0; i < 15; ++i) chinese += "宋";
  // 210 GBK bytes, 225 in the host's UTF-8: the longest name whose path
  // (Z:\tmp\glyphdesk-test-NNNN\work\..., at most 39 characters before it)
  // Windows carries from this folder.
  const std::string longest = chinese + std::string(176, 'n') + ".ttf";
  WriteFont(work / longest, "long");
  Run(GbkOf(longest) + "\r");
  EXPECT_EQ(Fonts(), std::vector<std::string>{longest});
  EXPECT_EQ(Marker(fonts / longest), "long");
  EXPECT_EQ(CopyCommands(), std::vector<std::string>{CopyCommand(GbkOf(longest))});
  EXPECT_EQ(screen.Row(1), "成功将 " + chinese + std::string(19, 'n') + "... 字体加入系统字体库！");
  // The fonts folder must be empty again, as both cases below check that nothing was added.
  fs::remove(fonts / longest);

  // 255 bytes in UTF-8, the longest name the host takes: in this folder its
  // full path is longer than Windows carries, which the interpreter says.
  const std::string too_deep = chinese + std::string(206, 'n') + ".ttf";
  // In GBK the name has 30 + 206 + 4 = 240 bytes, so it passes the limit of 255 on a typed path,
  // and the refusal has to come from a later check.
  WriteFont(work / too_deep, "long");
  launcher.batches.clear();
  Run(GbkOf(too_deep) + "\r");
  EXPECT_TRUE(CopyCommands().empty());
  const std::string said = "字体加入系统字体库：文件名过长：原路径超过 259 个字符。";
  // The difference of sizes below is unsigned: for a shorter row it would wrap to a huge start,
  // and substr would throw.
  ASSERT_GE(screen.Row(1).size(), said.size());
  // Only the end of the row is compared, because the name in front of it is cut to fit.
  EXPECT_EQ(screen.Row(1).substr(screen.Row(1).size() - said.size()), said);
  EXPECT_TRUE(Fonts().empty());
  fs::remove(work / too_deep);

  // 120 Chinese characters: 244 GBK bytes, but 364 in UTF-8.
  std::string too_long;
  for (int i = 0; i < 120; ++i) too_long += "宋";
  too_long += ".ttf";
  launcher.batches.clear();
  // No source is written for this name, as the host could not hold it. The refusal must come from
  // the name alone, before any command.
  Run(GbkOf(too_long) + "\r");
  EXPECT_TRUE(launcher.Commands().empty());
  // Each 宋 is three bytes here and two columns on the screen. 18 of them make the row 7 + 36 + 3 +
  // 33 = 79 columns wide; one more would make 81, so the cut falls between whole characters.
  EXPECT_EQ(screen.Row(1),
            "未能将 " + too_long.substr(0, 3 * 18) + "... 字体加入系统字体库：文件名过长。");
  EXPECT_TRUE(Fonts().empty());
  EXPECT_EQ(std::distance(fs::directory_iterator(work), fs::directory_iterator()), 1)
      << "the source alone, no work file";
}
#endif  // !_WIN32

}  // namespace
}  // namespace glyphdesk
