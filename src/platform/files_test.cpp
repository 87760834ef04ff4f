#include "platform/files.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/encoding.h"

namespace glyphdesk::platform {
namespace {

std::string Repeated(const std::string& utf8, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += utf8;
  return text;
}

TEST(FileNameFitsTest, TheLimitIsTheFileSystemsOwn) {
  const struct {
    const char* what;
    std::string name;  // UTF-8
    bool fits_on_windows;
    bool fits_on_posix;
  } cases[] = {
      {"255 ASCII bytes", std::string(255, 'n'), true, true},
      {"256 ASCII bytes", std::string(256, 'n'), false, false},
      {"85 Chinese characters: 170 GBK bytes, 255 in UTF-8", Repeated("宋", 85), true, true},
      {"86 Chinese characters: 258 bytes in UTF-8", Repeated("宋", 86), true, false},
      {"15 Chinese characters and 210 letters: 240 GBK bytes, 255 in UTF-8",
       Repeated("宋", 15) + std::string(210, 'n'), true, true},
      {"120 Chinese characters: 240 GBK bytes, 360 in UTF-8", Repeated("宋", 120), true, false},
      {"255 Chinese characters: 510 GBK bytes", Repeated("宋", 255), true, false},
      {"256 Chinese characters", Repeated("宋", 256), false, false},
      {"Greek letters take two bytes in GBK and in UTF-8", Repeated("α", 127) + "n", true, true},
  };
  for (const auto& c : cases) {
#if defined(_WIN32)
    EXPECT_EQ(FileNameFits(Utf8ToGbk(c.name)), c.fits_on_windows) << c.what;
#else  // POSIX
    EXPECT_EQ(FileNameFits(Utf8ToGbk(c.name)), c.fits_on_posix) << c.what;
#endif
  }
}

}  // namespace
}  // namespace glyphdesk::platform
