#include <gtest/gtest.h>

#include <string>

#include "platform/font_files.h"
#include "platform/win32/windows_headers.h"
#include "support/test_fonts.h"

namespace glyphdesk::platform {
namespace {

const std::string kFont = testing::TestFont("GdProbe-Regular.ttf");

constexpr char kChildFontVariable[] = "GLYPHDESK_UNLOAD_CHILD_FONT";

std::wstring Wide(const std::string& ascii) {
  return std::wstring(ascii.begin(), ascii.end());
}

// The file held open as a loaded font's file is held: it can be read, not
// moved. Wine's font calls take no such hold, so the test takes it itself.
class HeldFile {
 public:
  explicit HeldFile(const std::string& path)
      : handle_(CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr,
                            OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}
  ~HeldFile() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;
  bool held() const { return handle_ != INVALID_HANDLE_VALUE; }

 private:
  HANDLE handle_;
};

TEST(FontSessionTest, EveryLoadIsTakenBackAndTheSessionIsTold) {
  REQUIRE_TEST_FONTS();
  const HeldFile file(kFont);
  ASSERT_TRUE(file.held());
  ASSERT_TRUE(LoadFontIntoSession(kFont, PathVariables::kLiteral));
  ASSERT_TRUE(LoadFontIntoSession(kFont, PathVariables::kLiteral));
  EXPECT_TRUE(AnnounceFontChange(""));
  EXPECT_EQ(UnloadFontFromSession(kFont, PathVariables::kLiteral), 2);
  EXPECT_EQ(UnloadFontFromSession(kFont, PathVariables::kLiteral), 0);
  EXPECT_TRUE(AnnounceFontChange(""));
}

TEST(FontSessionTest, WhatIsNoFontIsNotLoaded) {
  REQUIRE_TEST_FONTS();
  for (const char* name : {"readme.ttf", "no such font.ttf"}) {
    EXPECT_FALSE(LoadFontIntoSession(testing::TestFont(name), PathVariables::kLiteral)) << name;
  }
}

// A font that this process copied into the fonts folder and loaded, as an
// add does, is unloaded by a fresh process, as a later delete does; that
// process then reads a bitmap font, which asks GDI again. Under Wine the
// fresh process once faulted in GDI, took the fault for a load taken back
// and never returned from the next call.
TEST(FontSessionTest, AFreshProcessUnloadsAFontAnEarlierOneLoadedAndGoesOn) {
  REQUIRE_TEST_FONTS();
  wchar_t windows[MAX_PATH] = {};
  ASSERT_GT(GetWindowsDirectoryW(windows, MAX_PATH), 0u);
  const std::wstring copy = std::wstring(windows) + L"\\Fonts\\GdUnloadProbe.ttf";
  if (!CopyFileW(Wide(testing::TestFont("GdProbe-Bold.ttf")).c_str(), copy.c_str(), FALSE)) {
    GTEST_SKIP() << "the fonts folder takes no file from this account";
  }
  const std::string copy_path(copy.begin(), copy.end());
  EXPECT_TRUE(LoadFontIntoSession(copy_path, PathVariables::kLiteral));

  wchar_t program[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
  std::wstring line = L"\"" + std::wstring(program) + L"\"";
  SetEnvironmentVariableA(kChildFontVariable, copy_path.c_str());
  SetEnvironmentVariableA("GTEST_FILTER", "FontSessionChild.*");
  STARTUPINFOW startup;
  ZeroMemory(&startup, sizeof startup);
  startup.cb = sizeof startup;
  PROCESS_INFORMATION child;
  ZeroMemory(&child, sizeof child);
  const bool started = CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                      nullptr, &startup, &child);
  SetEnvironmentVariableA("GTEST_FILTER", nullptr);
  SetEnvironmentVariableA(kChildFontVariable, nullptr);
  DWORD code = 1;
  bool ended = false;
  if (started) {
    CloseHandle(child.hThread);
    ended = WaitForSingleObject(child.hProcess, 30000) == WAIT_OBJECT_0;
    if (!ended) TerminateProcess(child.hProcess, 1);
    GetExitCodeProcess(child.hProcess, &code);
    CloseHandle(child.hProcess);
  }
  // This process's own load goes with the file.
  while (RemoveFontResourceW(copy.c_str()) > 0) {
  }
  DeleteFileW(copy.c_str());
  ASSERT_TRUE(started);
  ASSERT_TRUE(ended) << "the fresh process did not end within 30 s";
  EXPECT_EQ(code, 0u);
}

// Runs only as the child of the test above.
TEST(FontSessionChild, UnloadsTheFontAndReadsABitmapFont) {
  char font[MAX_PATH] = {};
  if (GetEnvironmentVariableA(kChildFontVariable, font, MAX_PATH) == 0) {
    GTEST_SKIP() << "runs as the child of FontSessionTest";
  }
  const int unloaded = UnloadFontFromSession(font, PathVariables::kLiteral);
  EXPECT_GE(unloaded, 0);
  EXPECT_LE(unloaded, 1);
  EXPECT_TRUE(ReadFontFile(testing::TestFont("GdProbe.fon"), PathVariables::kLiteral).loadable);
}

}  // namespace
}  // namespace glyphdesk::platform
