#include "standin/environment.h"

#include <gtest/gtest.h>

#include "standin/text.h"

namespace glyphdesk::standin {
namespace {

TEST(Environment, NamesIgnoreCaseAndValuesBecomeGbk) {
  std::string path = "Path=/bin", upper = "PATH=/usr/bin",
              chinese = "FONT=\xE5\xAE\x8B\xE4\xBD\x93";  // 宋体
  char* block[] = {path.data(), upper.data(), chinese.data(), nullptr};
  Environment environment = Environment::FromHost(block);
  EXPECT_EQ(environment.Get("PATH"), "/bin");  // the first of one name wins
  EXPECT_EQ(environment.Get("font"), Gbk("宋体"));
  EXPECT_EQ(environment.Get("nothing"), std::nullopt);
  environment.Set("path", "");
  EXPECT_EQ(environment.Get("Path"), std::nullopt);
  // Second bytes keep their case: 丄 (81 41) and 乤 (81 61) are two names.
  environment.Set("\x81\x41", "a");
  environment.Set("\x81\x61", "b");
  EXPECT_EQ(environment.Get("\x81\x41"), "a");
  EXPECT_EQ(environment.Get("\x81\x61"), "b");
}

TEST(Environment, ListsAPrefixInNameOrder) {
  Environment environment;
  environment.Set("USERPROFILE", "C:\\Users\\ann");
  environment.Set("COMPUTERNAME", "BOX");
  environment.Set("UserDomain", "BOX");
  environment.Set("USERNAME", "ann");
  environment.Set("COMPUTERNAME_X", "y");
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(environment.WithPrefix("user"),
            (Pairs{{"UserDomain", "BOX"}, {"USERNAME", "ann"}, {"USERPROFILE", "C:\\Users\\ann"}}));
  EXPECT_EQ(environment.WithPrefix("computername"),
            (Pairs{{"COMPUTERNAME", "BOX"}, {"COMPUTERNAME_X", "y"}}));
  EXPECT_TRUE(environment.WithPrefix("xyz").empty());
}

TEST(Environment, WindowsDefaultsDoNotOverrideTheEnvironment) {
  Environment environment;
  environment.Set("windir", "C:\\WINNT");
  AddWindowsDefaults(environment, {"ann", "fontbox-2.local"});
  EXPECT_EQ(environment.Get("WINDIR"), "C:\\WINNT");
  EXPECT_EQ(environment.Get("SystemRoot"), "C:\\Windows");
  EXPECT_EQ(environment.Get("SystemDrive"), "C:");
  EXPECT_EQ(environment.Get("USERNAME"), "ann");
  EXPECT_EQ(environment.Get("USERPROFILE"), "C:\\Users\\ann");
  EXPECT_EQ(environment.Get("LOCALAPPDATA"), "C:\\Users\\ann\\AppData\\Local");
  EXPECT_EQ(environment.Get("COMPUTERNAME"), "FONTBOX-2.LOCAL");
}

TEST(Environment, LocalAppDataFollowsAProfileOfTheEnvironment) {
  Environment environment;
  environment.Set("USERPROFILE", "D:\\Home\\ann");
  AddWindowsDefaults(environment, {"ann", "box"});
  EXPECT_EQ(environment.Get("LOCALAPPDATA"), "D:\\Home\\ann\\AppData\\Local");
}

}  // namespace
}  // namespace glyphdesk::standin
