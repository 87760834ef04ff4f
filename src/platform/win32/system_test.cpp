#include "platform/system.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/win32/windows_headers.h"
#include "support/temp_dir.h"

namespace glyphdesk::platform {
namespace {

#if defined(_MSC_VER)
#define GLYPHDESK_NOINLINE __declspec(noinline)
#else
#define GLYPHDESK_NOINLINE __attribute__((noinline))
#endif

volatile size_t g_sink;

GLYPHDESK_NOINLINE std::vector<uintptr_t> Inner() {
  return CallerAddresses(4);
}

GLYPHDESK_NOINLINE std::vector<uintptr_t> Outer() {
  std::vector<uintptr_t> addresses = Inner();
  g_sink = addresses.size();  // keeps the call from being a jump
  return addresses;
}

TEST(Win32SystemTest, CallerAddressesStartInTheCallerOfTheCaller) {
  const std::vector<uintptr_t> addresses = Outer();
  ASSERT_GE(addresses.size(), 2u);
  EXPECT_LE(addresses.size(), 4u);
  const auto outer = reinterpret_cast<uintptr_t>(&Outer);
  EXPECT_GT(addresses[0], outer);
  EXPECT_LT(addresses[0], outer + 256) << "a return address inside Outer";
}

TEST(Win32SystemTest, StandardOutputGetsTheBytesUnchanged) {
  glyphdesk::testing::TempDir dir;
  const HANDLE file = CreateFileA("out.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  ASSERT_NE(file, INVALID_HANDLE_VALUE);
  const HANDLE saved = GetStdHandle(STD_OUTPUT_HANDLE);
  SetStdHandle(STD_OUTPUT_HANDLE, file);
  const std::string bytes = "Runtime error 2 at $0040A1B2\r\n\xD6\xD0\n\x1A\r\n";
  WriteStandardOutput(bytes);
  SetStdHandle(STD_OUTPUT_HANDLE, saved);
  CloseHandle(file);
  EXPECT_EQ(dir.Read("out.txt"), bytes);
}

}  // namespace
}  // namespace glyphdesk::platform
