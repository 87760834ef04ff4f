#include "moves/path_limits.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "batch/work_files.h"
#include "common/folders.h"
#include "support/screen.h"

// The folders' variables expand from this process's environment on POSIX.
#if !defined(_WIN32)
namespace glyphdesk {
namespace {

using testing::Utf8;

/// The refusal of a move through a work name as the program gives them.
std::string Refusal(std::string_view from, std::string_view user_path, std::string_view to,
                    std::string_view name) {
  work_files::WorkNames work_names;
  const std::optional<ShortText> refusal =
      PathLimitRefusal(from, user_path, to, name, work_names.Next());
  return refusal ? Utf8(refusal->View()) : "";
}

TEST(PathLimits, EachPathOfAMoveMustFitInWindowsPaths) {
  // C:\Users\<190 letters>\Application Data\Morvex\GlyphDesk\DFonts\ takes
  // 241 characters: a name of 18 fits there, one of 19 does not, and
  // neither does a work name.
  const std::string user(190, 'u');
  setenv("USERPROFILE", ("C:\\Users\\" + user).c_str(), 1);
  const std::string fits(18, 'f');
  const std::string too_long(19, 'f');
  const struct {
    const char* what;
    std::string_view from, user_path, to;
    std::string name;
    const char* line;
  } cases[] = {
      {"a short name into the fonts folder", kBackupFolder, {}, kFontsFolder, "a.ttf", ""},
      {"a deletion whose work name would not fit",
       kFontsFolder,
       {},
       kBackupFolder,
       fits,
       "文件名过长：临时名称的路径超过 259 个字符。"},
      {"a deletion whose name would not fit",
       kFontsFolder,
       {},
       kBackupFolder,
       too_long,
       "文件名过长：目标路径超过 259 个字符。"},
      {"a restoring whose source is too long",
       kBackupFolder,
       {},
       kFontsFolder,
       too_long,
       "文件名过长：原路径超过 259 个字符。"},
      {"an added file of the user's", {}, "/media/usb/a.ttf", kFontsFolder, "a.ttf", ""},
      {"a name ending in a dot",
       kFontsFolder,
       {},
       kBackupFolder,
       "t.ttf.",
       "文件名以点或空格结尾，Windows 不接受这样的文件名。"},
      {"a name ending in a space",
       {},
       "/media/usb/t.ttf ",
       kFontsFolder,
       "t.ttf ",
       "文件名以点或空格结尾，Windows 不接受这样的文件名。"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Refusal(c.from, c.user_path, c.to, c.name), c.line) << c.what;
  }
  unsetenv("USERPROFILE");
}

}  // namespace
}  // namespace glyphdesk
#endif  // !_WIN32
