// The interpreter's rules and commands beyond the tool's own lines, through
// the real executable: what a user of the tool could meet when a command
// fails or a name is spelled another way.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "standin/standin_run.h"

namespace glyphdesk::testing {
namespace {

namespace fs = std::filesystem;

class CommandsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    REQUIRE_INTERPRETER();
    z_work_ = "Z:" + drive_.work().string();
    for (char& c : z_work_) c = c == '/' ? '\\' : c;
  }
  StandinDrive drive_;
  std::string z_work_;  // the current directory as a Windows path
};

TEST_F(CommandsTest, EachDriveKeepsItsOwnCurrentDirectory) {
  RunResult run = drive_.RunBatch({"@echo off", "cd C:\\windows\\FONTS", "cd", "C:", "cd", "cd ..",
                                   "cd", "z:", "cd", "cd C:\\Nowhere", "D:"});
  EXPECT_EQ(run.out, z_work_ + "\n" + "C:\\Windows\\Fonts\n" + "C:\\Windows\n" + z_work_ + "\n" +
                         "系统找不到指定的路径。\n" + "系统找不到指定的驱动器。\n");
}

TEST_F(CommandsTest, UnknownCommandsAndRefusedOperators) {
  EXPECT_EQ(drive_.RunCommand("notepad Fonts.Txt").out,
            "'notepad' 不是内部或外部命令，也不是可运行的程序\n或批处理文件。\n");
  EXPECT_EQ(drive_.RunCommand("\"my tool\" x").out,
            "'\"my tool\"' 不是内部或外部命令，也不是可运行的程序\n或批处理文件。\n");
  EXPECT_EQ(drive_.RunCommand("del a & del b").out, "此处不支持 & 操作符。\n");
  EXPECT_EQ(drive_.RunCommand("dir | more").out, "此处不支持 | 操作符。\n");
  EXPECT_EQ(drive_.RunBatch({"@echo off", "rem a & b | c", "REM", ":label & x"}).out, "");
}

TEST_F(CommandsTest, NamesAndSwitchesIgnoreCase) {
  WriteFile(drive_.work() / "a.ttf", "a");
  EXPECT_EQ(drive_.RunCommand("CoPy A.TTF b.ttf").out, "已复制         1 个文件。\n");
  EXPECT_EQ(drive_.RunCommand("MOVE /Y B.TTF c.ttf").out, "移动了         1 个文件。\n");
  EXPECT_EQ(drive_.RunCommand("DEL C.ttf").out, "");
  EXPECT_EQ(Names(drive_.work()), std::vector<std::string>{"a.ttf"});
}

TEST_F(CommandsTest, CommandsAreShownUnlessEchoIsOff) {
  EXPECT_EQ(drive_.RunBatch({"echo hi", "@echo off", "echo.", "echo there>nul.txt", "echo"}).out,
            "\n" + z_work_ + ">echo hi\nhi\n\nECHO 处于关闭状态。\n");
  EXPECT_EQ(ReadFile(drive_.work() / "nul.txt"), "there\r\n");
}

TEST_F(CommandsTest, RedirectionCreatesItsFileFirstAndAppends) {
  EXPECT_EQ(drive_.RunCommand("nosuch >made.txt").out,
            "'nosuch' 不是内部或外部命令，也不是可运行的程序\n或批处理文件。\n");
  EXPECT_TRUE(fs::exists(drive_.work() / "made.txt"));
  EXPECT_EQ(ReadFile(drive_.work() / "made.txt"), "");
  WriteFile(drive_.work() / "Log.txt", "first\r\n");
  drive_.RunBatch({"@echo off", Gbk("set GD_NAME=宋体"), "echo %gd_name% >>LOG.TXT"});
  EXPECT_EQ(Names(drive_.work()), (std::vector<std::string>{"Log.txt", "Open.bat", "made.txt"}));
  EXPECT_EQ(ReadFile(drive_.work() / "Log.txt"), "first\r\n" + Gbk("宋体 ") + "\r\n");
  // Errors are not redirected, they stay on the screen.
  EXPECT_EQ(drive_.RunCommand("copy missing.ttf x >out.txt").out, "系统找不到指定的文件。\n");
  EXPECT_EQ(ReadFile(drive_.work() / "out.txt"), Gbk("已复制         0 个文件。\r\n"));
  EXPECT_EQ(drive_.RunCommand("dir >C:\\Nowhere\\x.txt").out, "系统找不到指定的路径。\n");
}

TEST_F(CommandsTest, SetListsAPrefixOrSaysItIsNotDefined) {
  EXPECT_EQ(drive_.RunCommand("set userp").out, "USERPROFILE=C:\\Users\\ann\n");
  EXPECT_EQ(drive_.RunCommand("set windir").out, "windir=C:\\Windows\n");
  EXPECT_EQ(drive_.RunCommand("set GlyphDeskNothing").out, "环境变量 GlyphDeskNothing 没有定义\n");
}

TEST_F(CommandsTest, MoveRenamesReplacesAndFillsTheCurrentDirectory) {
  fs::create_directories(drive_.fonts());
  WriteFile(drive_.work() / "font.ttf", "f");
  EXPECT_EQ(drive_.RunCommand("move font.ttf FONT.TTF").out, "移动了         1 个文件。\n");
  EXPECT_EQ(Names(drive_.work()), std::vector<std::string>{"FONT.TTF"});  // not lost

  WriteFile(drive_.fonts() / "Other.ttf", "new");
  WriteFile(drive_.work() / "OTHER.TTF", "old");
  EXPECT_EQ(drive_.RunCommand("move %windir%\\fonts\\other.ttf").out,
            "移动了         1 个文件。\n");
  EXPECT_EQ(Names(drive_.work()), (std::vector<std::string>{"FONT.TTF", "Other.ttf"}));
  EXPECT_EQ(ReadFile(drive_.work() / "Other.ttf"), "new");

  fs::create_directories(drive_.work() / "Folder");
  EXPECT_EQ(drive_.RunCommand("move folder C:\\Moved").out, "移动了         1 个目录。\n");
  EXPECT_TRUE(fs::is_directory(drive_.c() / "Moved"));
  EXPECT_EQ(drive_.RunCommand("move Other.ttf C:\\Nowhere\\x.ttf").out, "系统找不到指定的路径。\n");
  EXPECT_EQ(drive_.RunCommand("move Missing.ttf C:\\").out, "系统找不到指定的文件。\n");
}

TEST_F(CommandsTest, CopyOfAFolderCopiesItsFilesAndKeepsTheirTimes) {
  fs::create_directories(drive_.work() / "New Fonts" / "inner");
  WriteFile(drive_.work() / "New Fonts" / "b.ttf", "b");
  WriteFile(drive_.work() / "New Fonts" / "a.ttf", "a");
  WriteFile(drive_.work() / "New Fonts" / ".hidden", "h");
  SetModified(drive_.work() / "New Fonts" / "a.ttf", 1162459800);
  fs::create_directories(drive_.fonts());
  WriteFile(drive_.fonts() / "B.TTF", "old");
  EXPECT_EQ(drive_.RunCommand("copy \"New Fonts\" %windir%\\fonts").out,
            z_work_ + "\\New Fonts\\a.ttf\n" + z_work_ + "\\New Fonts\\b.ttf\n" +
                "已复制         2 个文件。\n");
  EXPECT_EQ(Names(drive_.fonts()), (std::vector<std::string>{"B.TTF", "a.ttf"}));
  EXPECT_EQ(ReadFile(drive_.fonts() / "B.TTF"), "b");  // replaced under its own name
  EXPECT_EQ(Modified(drive_.fonts() / "a.ttf"), 1162459800);
  EXPECT_EQ(drive_.RunCommand("copy a.ttf").out,
            "系统找不到指定的文件。\n已复制         0 个文件。\n");
  WriteFile(drive_.work() / "a.ttf", "a");
  EXPECT_EQ(drive_.RunCommand("copy a.ttf").out,
            "文件无法复制到它本身。\n已复制         0 个文件。\n");
}

TEST_F(CommandsTest, RdAndDelLeaveWhatTheyAreNotToldToRemove) {
  fs::create_directories(drive_.work() / "full" / "deeper");
  WriteFile(drive_.work() / "full" / "a.ttf", "a");
  EXPECT_EQ(drive_.RunCommand("rd full").out, "目录不是空的。\n");
  // Without /q the question is answered "no" when nobody can answer it.
  EXPECT_EQ(drive_.RunCommand("rd /s full").out, "full, 是否确认(Y/N)? N\n");
  EXPECT_EQ(drive_.RunCommand("del full").out, z_work_ + "\\full\\*, 是否确认(Y/N)? N\n");
  EXPECT_TRUE(fs::exists(drive_.work() / "full" / "a.ttf"));
  EXPECT_EQ(drive_.RunCommand("rd /s /q C:\\").out, "拒绝访问。\n");
  EXPECT_EQ(drive_.RunCommand("del /q full").out, "");
  EXPECT_EQ(Names(drive_.work() / "full"), std::vector<std::string>{"deeper"});
}

TEST_F(CommandsTest, TheFontsFolderCanBeTheDesktops) {
  const fs::path desktop = drive_.work().parent_path() / "fonts of the desktop";
  fs::create_directories(desktop);
  WriteFile(desktop / "Mine.otf", std::string(1234, 'm'));
  drive_.environment()["GLYPHDESK_FONTS"] = desktop.string();
  RunResult run = drive_.RunBatch({"@echo off", "%systemdrive%", "cd %windir%\\fonts", "dir"});
  EXPECT_NE(run.out.find(" C:\\Windows\\Fonts 的目录\n"), std::string::npos) << run.out;
  EXPECT_NE(run.out.find("             1,234 Mine.otf\n"), std::string::npos) << run.out;
  drive_.RunCommand("md \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"");
  drive_.RunCommand(
      "move /y \"%windir%\\fonts\\Mine.otf\" \"%userprofile%\\Application Data\\Morvex\\GlyphDesk"
      "\\DFonts\"");
  EXPECT_TRUE(fs::exists(drive_.settings() / "DFonts" / "Mine.otf"));
  EXPECT_TRUE(Names(desktop).empty());
}

TEST_F(CommandsTest, ADesktopFontsFolderThatIsNotThereTakesNoFonts) {
  // A disk that is not mounted: the folder cannot even be made.
  WriteFile(drive_.work() / "not mounted", "");
  drive_.environment()["GLYPHDESK_FONTS"] = (drive_.work() / "not mounted" / "fonts").string();
  fs::create_directories(drive_.settings() / "DFonts");
  for (const std::string name : {"a.ttf", "b.ttf"}) {
    WriteFile(drive_.settings() / "DFonts" / name, name);
    EXPECT_EQ(
        drive_
            .RunCommand("move /y \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\\" +
                        name + "\" \"%windir%\\fonts\"")
            .out,
        "系统找不到指定的路径。\n");
  }
  EXPECT_EQ(Names(drive_.settings() / "DFonts"), (std::vector<std::string>{"a.ttf", "b.ttf"}));
  EXPECT_EQ(Names(drive_.c() / "Windows"), std::vector<std::string>{});
}

TEST_F(CommandsTest, DriveCDefaultsToTheUsersDataFolder) {
  const fs::path data = drive_.work().parent_path() / "data home";
  drive_.environment()["GLYPHDESK_DRIVE_C"] = "";
  drive_.environment()["XDG_DATA_HOME"] = data.string();
  EXPECT_EQ(drive_.RunCommand("cd C:\\").out, "");
  EXPECT_TRUE(fs::is_directory(data / "glyphdesk" / "drive_c" / "Windows" / "Fonts"));
  EXPECT_TRUE(fs::is_directory(data / "glyphdesk" / "drive_c" / "Users" / "ann"));
}

TEST_F(CommandsTest, AMoveIntoAFolderAndBackKeepsTheFileWholeAndItsTime) {
  fs::create_directories(drive_.fonts());
  const std::string font(70000, '\x5A');
  WriteFile(drive_.fonts() / "My Font.ttf", font);
  SetModified(drive_.fonts() / "My Font.ttf", 1162459800);
  for (const std::string folder :
       {"\"%userprofile%\\Application Data\\Morvex\"",
        "\"%userprofile%\\Application Data\\Morvex\\GlyphDesk\"",
        "\"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\""}) {
    drive_.RunCommand("md " + folder);
  }
  const fs::path backup = drive_.settings() / "DFonts";
  EXPECT_EQ(drive_
                .RunCommand("move /y \"%windir%\\fonts\\My Font.ttf\" "
                            "\"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"")
                .out,
            "移动了         1 个文件。\n");
  EXPECT_EQ(ReadFile(backup / "My Font.ttf"), font);
  EXPECT_EQ(Modified(backup / "My Font.ttf"), 1162459800);
  EXPECT_FALSE(fs::exists(drive_.fonts() / "My Font.ttf"));

  // Deleting again after a new copy came in replaces the backup.
  WriteFile(drive_.fonts() / "My Font.ttf", "newer");
  drive_.RunCommand(
      "move /y \"%windir%\\fonts\\My Font.ttf\" "
      "\"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"");
  EXPECT_EQ(ReadFile(backup / "My Font.ttf"), "newer");

  // Restoring it, onto a file of the same name in another case.
  WriteFile(drive_.fonts() / "MY FONT.TTF", "in the way");
  EXPECT_EQ(drive_
                .RunCommand("move /y \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts"
                            "\\My Font.ttf\" \"%windir%\\fonts\"")
                .out,
            "移动了         1 个文件。\n");
  EXPECT_EQ(Names(drive_.fonts()), std::vector<std::string>{"My Font.ttf"});
  EXPECT_EQ(ReadFile(drive_.fonts() / "My Font.ttf"), "newer");

  // A move of a font that is no longer there.
  EXPECT_EQ(drive_
                .RunCommand("move /y \"%windir%\\fonts\\Gone.ttf\" "
                            "\"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"")
                .out,
            "系统找不到指定的文件。\n");
}

TEST_F(CommandsTest, ALinkIsNeverMovedOntoTheFileItPointsAt) {
  const fs::path backup = drive_.settings() / "DFonts";
  const struct {
    const char* what;
    fs::path link;
    fs::path file;  // where the link points, in the move's destination
    std::string command;
  } kCases[] = {
      {"deleting", drive_.fonts() / "a.ttf", backup / "a.ttf",
       "move /y \"%windir%\\fonts\\a.ttf\" "
       "\"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\""},
      {"restoring", backup / "a.ttf", drive_.fonts() / "a.ttf",
       "move /y \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\\a.ttf\" "
       "\"%windir%\\fonts\""},
      {"renaming", drive_.work() / "link.ttf", drive_.work() / "A.TTF", "move /y link.ttf a.ttf"},
  };
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.what);
    fs::remove_all(drive_.fonts());
    fs::remove_all(backup);
    fs::create_directories(drive_.fonts());
    fs::create_directories(backup);
    WriteFile(c.file, "the only copy");
    fs::create_symlink(c.file, c.link);
    EXPECT_EQ(drive_.RunCommand(c.command).out, "拒绝访问。\n");
    EXPECT_EQ(ReadFile(c.file), "the only copy");
    EXPECT_TRUE(fs::is_symlink(c.link));
    fs::remove(c.link);
    fs::remove(c.file);
  }
}

TEST_F(CommandsTest, ADirIntoAFileListsThatFileToo) {
  WriteFile(drive_.work() / "Tmp.txt", "");
  EXPECT_EQ(drive_.RunCommand("Dir >Path.Txt").out, "");
  const std::string listing = Utf8(ReadFile(drive_.work() / "Path.Txt"));
  EXPECT_NE(listing.find("                 0 Path.Txt\r\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("                 0 Tmp.txt\r\n"), std::string::npos) << listing;
  EXPECT_NE(listing.find("    <DIR>          ..\r\n"), std::string::npos) << listing;
}

TEST_F(CommandsTest, CopyingAMissingFileMakesNoTarget) {
  fs::create_directories(drive_.settings());
  const std::string copy =
      "copy \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\Setting.gdk\" Tmp.txt";
  EXPECT_EQ(drive_.RunCommand(copy).out, "系统找不到指定的文件。\n已复制         0 个文件。\n");
  EXPECT_FALSE(fs::exists(drive_.work() / "Tmp.txt"));

  // An empty marker counts: its copy is made.
  WriteFile(drive_.settings() / "Setting.gdk", "");
  EXPECT_EQ(drive_.RunCommand(copy).out, "已复制         1 个文件。\n");
  EXPECT_TRUE(fs::exists(drive_.work() / "Tmp.txt"));
}

TEST_F(CommandsTest, AMoveCutShortMovesNothing) {
  // A line cut at 255 bytes: with a long name the destination loses its
  // end and its closing quote, and what is left names another place, here a
  // file "DF" beside the backup folder, which the font would become.
  fs::create_directories(drive_.settings());
  fs::create_directories(drive_.fonts());
  const std::string name = std::string(174, 'n') + ".ttf";
  WriteFile(drive_.fonts() / name, "the font");
  const std::string line = "move /y \"%windir%\\fonts\\" + name +
                           "\" \"%userprofile%\\Application Data\\Morvex\\GlyphDesk\\DFonts\"";
  const std::string cut = line.substr(0, 255);
  ASSERT_EQ(cut.substr(cut.size() - 3), "\\DF");
  EXPECT_EQ(drive_.RunCommand(cut).out, "命令语法不正确。\n");
  EXPECT_EQ(ReadFile(drive_.fonts() / name), "the font");
  EXPECT_TRUE(Names(drive_.settings()).empty());
}

/// Drive C: on /dev/shm (a memory file system on most Linux systems) and the
/// current directory in the temporary folder: every move between them
/// crosses file systems.
TEST(CrossFileSystemTest, MovesKeepTheFileWholeAndItsTime) {
  REQUIRE_INTERPRETER();
  struct stat shm = {}, temp = {};
  if (stat("/dev/shm", &shm) != 0 || stat(fs::temp_directory_path().c_str(), &temp) != 0 ||
      shm.st_dev == temp.st_dev) {
    GTEST_SKIP() << "needs /dev/shm on another file system than " << fs::temp_directory_path();
  }
  StandinDrive drive("/dev/shm", fs::temp_directory_path());
  fs::create_directories(drive.fonts());
  std::string font;
  for (int i = 0; i < 300000; ++i) font += static_cast<char>(i * 31 % 256);
  WriteFile(drive.fonts() / "Big Font.ttf", font);
  SetModified(drive.fonts() / "Big Font.ttf", 1091620800);

  drive.RunBatch({"@echo off", "%systemdrive%", "cd %windir%\\fonts", "dir /o:n >tmp.txt"});
  EXPECT_EQ(drive.RunCommand("Move %windir%\\fonts\\tmp.txt").out, "移动了         1 个文件。\n");
  EXPECT_NE(Utf8(ReadFile(drive.work() / "tmp.txt")).find("300,000 Big Font.ttf"),
            std::string::npos);
  EXPECT_FALSE(fs::exists(drive.fonts() / "tmp.txt"));

  EXPECT_EQ(drive.RunCommand("move /y \"%windir%\\fonts\\Big Font.ttf\"").out,
            "移动了         1 个文件。\n");
  EXPECT_EQ(ReadFile(drive.work() / "Big Font.ttf"), font);
  EXPECT_EQ(Modified(drive.work() / "Big Font.ttf"), 1091620800);
  EXPECT_EQ(Names(drive.fonts()), std::vector<std::string>{});  // no work file left behind

  EXPECT_EQ(drive.RunCommand("move /y \"Big Font.ttf\" \"%windir%\\fonts\"").out,
            "移动了         1 个文件。\n");
  EXPECT_EQ(ReadFile(drive.fonts() / "Big Font.ttf"), font);
  EXPECT_EQ(Modified(drive.fonts() / "Big Font.ttf"), 1091620800);
}

/// Sets or clears the immutable flag of a file; false where the file system
/// or the process's rights do not allow it.
bool SetImmutable(const fs::path& path, bool on) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  int flags = 0;
  bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
  done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  close(fd);
  return done;
}

/// A move to another file system whose source cannot be removed is refused
/// before the copy: the source and the older copy at the destination both
/// stay, and the line says that it failed.
TEST(CrossFileSystemTest, ASourceThatCannotBeRemovedStaysBesideItsCopy) {
  REQUIRE_INTERPRETER();
  struct stat shm = {}, temp = {};
  if (stat("/dev/shm", &shm) != 0 || stat(fs::temp_directory_path().c_str(), &temp) != 0 ||
      shm.st_dev == temp.st_dev) {
    GTEST_SKIP() << "needs /dev/shm on another file system than " << fs::temp_directory_path();
  }
  StandinDrive drive("/dev/shm", fs::temp_directory_path());
  fs::create_directories(drive.fonts());
  WriteFile(drive.fonts() / "Kept.ttf", "older copy");
  WriteFile(drive.work() / "Kept.ttf", "font");
  if (!SetImmutable(drive.work() / "Kept.ttf", true)) {
    GTEST_SKIP() << "the temporary folder takes no immutable files here";
  }
  const RunResult run =
      drive.RunBatch({"@echo off", "move /y Kept.ttf \"%windir%\\fonts\"", "echo %errorlevel%"});
  SetImmutable(drive.work() / "Kept.ttf", false);
  EXPECT_EQ(run.out, "拒绝访问。\n1\n");
  EXPECT_EQ(ReadFile(drive.work() / "Kept.ttf"), "font");
  EXPECT_EQ(ReadFile(drive.fonts() / "Kept.ttf"), "older copy");
  EXPECT_EQ(Names(drive.fonts()), std::vector<std::string>{"Kept.ttf"});  // no work file
}

}  // namespace
}  // namespace glyphdesk::testing
