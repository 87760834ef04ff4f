// Process creation under the real command interpreter: RunCommand and the batch file
// runner start cmd.exe on Open.bat in this console; the launcher is also
// checked on this test program itself, started as a child that writes down
// what it was started with.
#include "platform/process.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "batch/command_runner.h"
#include "console/path_line_editor.h"
#include "support/temp_dir.h"
#include "win32/test_console.h"

namespace glyphdesk::platform::win32::testing {
namespace {

using glyphdesk::testing::TempDir;

constexpr char kChildReportVariable[] = "GLYPHDESK_LAUNCHER_CHILD_REPORT";
constexpr char kInterruptFolderVariable[] = "GLYPHDESK_INTERRUPT_FOLDER";
constexpr char kSleeperVariable[] = "GLYPHDESK_SLEEPER";

/// The system's launcher, recording the batch paths it is given.
class PassingLauncher final : public ProcessLauncher {
 public:
  LaunchResult RunAndWait(const std::string& batch_path) override {
    batch_paths.push_back(batch_path);
    return SystemProcessLauncher().RunAndWait(batch_path);
  }
  std::vector<std::string> batch_paths;
};

/// While a test runs, the screen buffer of the fixture is the console's
/// active one and the standard output, as the console is for the program, so
/// that the interpreter writes into it; the console's code pages are 936, as
/// start-up leaves them.
class CommandInterpreter : public Win32ConsoleTest {
 protected:
  void SetUp() override {
    Win32ConsoleTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    previous_ = CreateFileA("CONOUT$", GENERIC_READ | GENERIC_WRITE,
                            FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    previous_output_ = GetStdHandle(STD_OUTPUT_HANDLE);
    previous_input_code_page_ = GetConsoleCP();
    SetConsoleActiveScreenBuffer(output());
    SetStdHandle(STD_OUTPUT_HANDLE, output());
    SetConsoleOutputCP(kTextCodePage);
    SetConsoleCP(kTextCodePage);
    runner_.emplace(con(), launcher_);
  }
  void TearDown() override {
    runner_.reset();
    if (previous_ != INVALID_HANDLE_VALUE) {
      SetConsoleCP(previous_input_code_page_);
      SetStdHandle(STD_OUTPUT_HANDLE, previous_output_);
      SetConsoleActiveScreenBuffer(previous_);
      CloseHandle(previous_);
    }
    Win32ConsoleTest::TearDown();
  }

  CommandRunner& runner() { return *runner_; }

  TempDir dir_;
  PassingLauncher launcher_;
  std::optional<CommandRunner> runner_;

 private:
  HANDLE previous_ = INVALID_HANDLE_VALUE;
  HANDLE previous_output_ = INVALID_HANDLE_VALUE;
  UINT previous_input_code_page_ = 0;
};

TEST_F(CommandInterpreter, RunCarriesOutTheCommandAndTheBatchFileDeletesItself) {
  con().Write("left over");
  runner().RunCommand("md sub");
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "sub"));
  EXPECT_FALSE(dir_.Exists("Open.bat"));
  ASSERT_EQ(launcher_.batch_paths.size(), 1u);
  EXPECT_EQ(launcher_.batch_paths[0], PathInCurrentDirectory("Open.bat"));
  EXPECT_EQ(Row(1), "");
  EXPECT_EQ(Cursor(), std::make_pair(1, 1));
}

bool UnderWine() {
  return GetProcAddress(GetModuleHandleA("ntdll.dll"), "wine_get_version") != nullptr;
}

// Keys typed while a command runs wait in the console's input buffer: the
// interpreter of a batch file reads none of them, and they come afterwards in
// the order typed.
TEST_F(CommandInterpreter, KeysTypedWhileACommandRunsAreReadAfterItInOrder) {
  Inject(Stroke('A', 30, 'a') + Stroke(VK_BACK, 14, '\b') + Stroke('B', 48, 'b') +
         Stroke(VK_RETURN, 28, '\r') + Stroke('C', 46, 'c'));
  const size_t typed = PendingInput();
  runner().RunCommand("md sub");
  EXPECT_TRUE(std::filesystem::is_directory(dir_.path() / "sub"));
  EXPECT_EQ(PendingInput(), typed) << "the child took none of the keys";
  SetConsoleCursorPosition(output(), COORD{0, 6});
  const PathLine line = ReadPathLine(con(), 7);
  EXPECT_FALSE(line.abandoned);
  EXPECT_EQ(line.text, "b");
  EXPECT_EQ(con().ReadKey(), 'c');
}

TEST_F(CommandInterpreter, TheCommandIsReadInGbkWithEnvironmentVariablesExpanded) {
  // Windows reads a batch file in the console's code page, Wine's interpreter
  // in the ANSI code page (936 for a Simplified-Chinese locale, such as
  // LANG=zh_CN.UTF-8).
  if (UnderWine() && GetACP() != kTextCodePage) GTEST_SKIP() << "Wine without a Chinese locale";
  runner().RunCommand("echo \xD6\xD0\xCE\xC4-%windir%>out.txt");  // 中文
  char windir[MAX_PATH] = {};
  GetEnvironmentVariableA("windir", windir, MAX_PATH);
  EXPECT_EQ(dir_.Read("out.txt"), std::string("\xD6\xD0\xCE\xC4-") + windir + "\r\n");
}

TEST_F(CommandInterpreter, ABatchFileRunDirectlyLeavesItsOutputOnTheScreen) {
  con().ClrScr();
  dir_.Write("Open.bat", "@echo off\r\necho shown\r\n");
  runner().RunBatchFile(work_files::kBatch);
  EXPECT_EQ(Row(1), "shown");
  EXPECT_TRUE(dir_.Exists("Open.bat")) << "no line of its own deletes it";
}

TEST_F(CommandInterpreter, ABatchFileThatIsNotThereStartsNothingAndSaysWhy) {
  const LaunchResult result =
      SystemProcessLauncher().RunAndWait(PathInCurrentDirectory("gone.bat"));
  EXPECT_FALSE(result.Started());
  EXPECT_EQ(result.error, ERROR_FILE_NOT_FOUND);
  EXPECT_FALSE(result.interpreter.empty());
}

TEST(Win32PathTest, ANameIsQualifiedWithTheCurrentDirectory) {
  TempDir dir;
  std::filesystem::create_directory(dir.path() / "sub");
  const std::string here = dir.path().string();
  struct Case {
    std::string directory, expected;
  } cases[] = {
      {here, here + "\\Open.bat"},
      {here + "\\sub", here + "\\sub\\Open.bat"},
      {"C:\\", "C:\\Open.bat"},  // a drive's root ends in its separator
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(SetCurrentDirectoryA(c.directory.c_str())) << c.directory;
    EXPECT_EQ(PathInCurrentDirectory("Open.bat"), c.expected) << c.directory;
  }
  SetCurrentDirectoryA(here.c_str());
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

TEST(Win32LauncherTest, TheChildGetsTheQuotedPathAndTwoSpacesOurFolderAndNormalPriority) {
  TempDir dir;
  char program[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(nullptr, program, MAX_PATH), 0u);
  const std::string report = (dir.path() / "child.txt").string();
  SetEnvironmentVariableA(kChildReportVariable, report.c_str());
  // The command line carries no parameters: the child, this test program,
  // learns which test to run from the environment.
  SetEnvironmentVariableA("GTEST_FILTER", "Win32LauncherChild.*");
  const bool started = SystemProcessLauncher().RunAndWait(program).Started();
  SetEnvironmentVariableA("GTEST_FILTER", nullptr);
  SetEnvironmentVariableA(kChildReportVariable, nullptr);
  ASSERT_TRUE(started);
  const std::string expected = std::string("\"") + program + "\"  \n" + PathInCurrentDirectory("") +
                               "\n" + std::to_string(NORMAL_PRIORITY_CLASS) + "\n";
  EXPECT_EQ(ReadAll(report), expected);
}

// Runs only as the child of the test above.
TEST(Win32LauncherChild, WritesWhatItWasStartedWith) {
  char report[MAX_PATH] = {};
  if (GetEnvironmentVariableA(kChildReportVariable, report, MAX_PATH) == 0) {
    GTEST_SKIP() << "runs as the child of Win32LauncherTest";
  }
  std::ofstream(report, std::ios::binary) << GetCommandLineA() << "\n"
                                          << PathInCurrentDirectory("") << "\n"
                                          << GetPriorityClass(GetCurrentProcess()) << "\n";
}

std::string ThisProgram() {
  char program[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, program, MAX_PATH);
  return program;
}

std::string Variable(const char* name) {
  char value[MAX_PATH] = {};
  const DWORD length = GetEnvironmentVariableA(name, value, MAX_PATH);
  return length > 0 && length < MAX_PATH ? std::string(value, length) : std::string();
}

BOOL WINAPI LiveThroughControlEvents(DWORD event) {
  return event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT;
}

// Ctrl+C while the launcher's batch file runs: cmd.exe carries it out whole
// without asking whether to end it, and the program then ends as Ctrl+C ends
// it. The program is this test program as a child in this console; the
// batch file's slow step is this test program once more, which sleeps.
TEST(Win32LauncherTest, CtrlCWhileABatchFileRunsWaitsUntilItIsDone) {
  TempDir dir;
  // Ctrl+C goes to every process of the console, this one too.
  SetConsoleCtrlHandler(LiveThroughControlEvents, TRUE);
  SetEnvironmentVariableA(kInterruptFolderVariable, dir.path().string().c_str());
  SetEnvironmentVariableA("GTEST_FILTER", "Win32InterruptedChild.*");
  std::string line = "\"" + ThisProgram() + "\"";
  STARTUPINFOA startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child;
  ZeroMemory(&child, sizeof child);
  const bool started = CreateProcessA(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &child);
  SetEnvironmentVariableA("GTEST_FILTER", nullptr);
  SetEnvironmentVariableA(kInterruptFolderVariable, nullptr);
  ASSERT_TRUE(started);
  CloseHandle(child.hThread);
  bool sleeping = false;
  for (int i = 0; i < 300 && !sleeping; ++i) {
    sleeping = dir.Exists("sleeping.txt");
    if (!sleeping) Sleep(100);
  }
  EXPECT_TRUE(sleeping) << "the batch file's slow step never began";
  if (sleeping) GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
  const bool ended = WaitForSingleObject(child.hProcess, 30000) == WAIT_OBJECT_0;
  const bool done_when_it_ended = dir.Exists("finished.txt");
  if (!ended) TerminateProcess(child.hProcess, 1);
  DWORD code = 0;
  GetExitCodeProcess(child.hProcess, &code);
  CloseHandle(child.hProcess);
  SetConsoleCtrlHandler(LiveThroughControlEvents, FALSE);
  ASSERT_TRUE(ended) << "the batch file waited for an answer, or the program for the batch file";
  EXPECT_TRUE(done_when_it_ended) << "the program ended before its batch file was done";
  EXPECT_FALSE(dir.Exists("returned.txt")) << "the program went on after Ctrl+C";
  EXPECT_EQ(code, static_cast<DWORD>(STATUS_CONTROL_C_EXIT));
}

// Runs only as the child of the test above: a batch file through the
// system's launcher whose middle step sleeps.
TEST(Win32InterruptedChild, RunsASlowBatchFile) {
  const std::string folder = Variable(kInterruptFolderVariable);
  if (folder.empty()) GTEST_SKIP() << "runs as the child of Win32LauncherTest";
  const std::string batch = folder + "\\slow.bat";
  std::ofstream(batch, std::ios::binary)
      << "@echo off\r\nset GTEST_FILTER=Win32Sleeper.*\r\nset " << kSleeperVariable << "=1\r\n\""
      << ThisProgram() << "\"\r\necho done>\"" << folder << "\\finished.txt\"\r\n";
  SystemProcessLauncher().RunAndWait(batch);
  std::ofstream(folder + "\\returned.txt");
}

// Runs only in the batch file above: says it has begun, then sleeps.
TEST(Win32Sleeper, Sleeps) {
  if (Variable(kSleeperVariable).empty()) GTEST_SKIP() << "runs in Win32InterruptedChild's batch";
  std::ofstream(Variable(kInterruptFolderVariable) + "\\sleeping.txt");
  Sleep(2000);
}

}  // namespace
}  // namespace glyphdesk::platform::win32::testing
