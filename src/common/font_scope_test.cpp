#include "common/font_scope.h"

#include <gtest/gtest.h>

namespace glyphdesk {
namespace {

TEST(FontScopes, EachNamesItsOwnFoldersAndKey) {
  const FontScope& machine = MachineFonts();
  const FontScope& user = UserFonts();
  EXPECT_FALSE(machine.IsUser());
  EXPECT_TRUE(user.IsUser());
  EXPECT_STREQ(machine.fonts_folder, "%windir%\\fonts");
  EXPECT_STREQ(machine.fonts_key, "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
  EXPECT_STREQ(user.fonts_folder, "%LOCALAPPDATA%\\Microsoft\\Windows\\Fonts");
  EXPECT_STREQ(user.fonts_key, "HKCU\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts");
  // The user's kept fonts lie in a folder inside the machine's backup
  // folder, which its listing passes over.
  EXPECT_EQ(std::string(user.backup_folder), std::string(machine.backup_folder) + "\\User");
  EXPECT_EQ(machine.ValueData("a.ttf"), "a.ttf");
}

}  // namespace
}  // namespace glyphdesk
