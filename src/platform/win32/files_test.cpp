#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/windows_headers.h"
#include "support/temp_dir.h"

namespace glyphdesk::platform {
namespace {

using glyphdesk::testing::TempDir;

TEST(Win32FilesTest, FailuresGiveWindowsErrorNumbers) {
  TempDir dir;
  dir.Write("sub/inside.txt", "x");
  struct Case {
    const char* what;
    bool create;
    const char* name;
    int error;
  } cases[] = {
      {"open a missing file", false, "missing.txt", win_error::kFileNotFound},
      {"open in a missing folder", false, "nofolder\\x.txt", win_error::kPathNotFound},
      {"create in a missing folder", true, "nofolder\\x.txt", win_error::kPathNotFound},
      {"open a folder", false, "sub", win_error::kAccessDenied},
      {"create over a folder", true, "sub", win_error::kAccessDenied},
  };
  for (const Case& c : cases) {
    FileHandle file = 0;
    const int error = c.create ? CreateForWriting(c.name, &file) : OpenForReading(c.name, &file);
    EXPECT_EQ(error, c.error) << c.what;
    EXPECT_EQ(file, kNoFile) << c.what;
  }
}

TEST(Win32FilesTest, AFileOpenInTheProgramCannotBeOpenedAgain) {
  TempDir dir;
  dir.Write("held.txt", "x");
  for (bool held_for_writing : {false, true}) {
    FileHandle held = kNoFile;
    ASSERT_EQ(
        held_for_writing ? CreateForWriting("held.txt", &held) : OpenForReading("held.txt", &held),
        0);
    // What another program would try: read it, or change it.
    const HANDLE reader = CreateFileA("held.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                      nullptr, OPEN_EXISTING, 0, nullptr);
    EXPECT_EQ(reader, INVALID_HANDLE_VALUE) << held_for_writing;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(win_error::kSharingViolation));
    FileHandle again = kNoFile;
    EXPECT_EQ(OpenForReading("held.txt", &again), win_error::kSharingViolation);
    EXPECT_EQ(CloseFile(held), 0);
  }
}

TEST(Win32FilesTest, WritesReadsAndReplaces) {
  TempDir dir;
  const std::string bytes = "\xD6\xD0\xCE\xC4\r\n\x1A tail";
  FileHandle file = kNoFile;
  ASSERT_EQ(CreateForWriting("data.txt", &file), 0);
  EXPECT_EQ(WriteFile(file, bytes.data(), bytes.size()), 0);
  EXPECT_EQ(CloseFile(file), 0);

  ASSERT_EQ(OpenForReading("DATA.TXT", &file), 0) << "names ignore letter case";
  std::string got(64, '\0');
  size_t count = 0;
  EXPECT_EQ(ReadFile(file, got.data(), got.size(), &count), 0);
  EXPECT_EQ(got.substr(0, count), bytes);
  EXPECT_EQ(ReadFile(file, got.data(), got.size(), &count), 0);
  EXPECT_EQ(count, 0u) << "the end of the file";
  EXPECT_EQ(CloseFile(file), 0);

  ASSERT_EQ(CreateForWriting("data.txt", &file), 0);
  EXPECT_EQ(CloseFile(file), 0);
  EXPECT_EQ(dir.Read("data.txt"), "") << "creating replaces the file with an empty one";
}

}  // namespace
}  // namespace glyphdesk::platform
