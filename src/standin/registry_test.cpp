#include "standin/registry.h"

#include <gtest/gtest.h>

namespace glyphdesk::standin {
namespace {

const char kUnLine[] =
    "REGEDIT4\r\n"
    "[HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad]\r\n"
    "\"fWrap\"=dword:00000000\r\n";

TEST(MergeRegistry, ImportsIntoAnEmptyRegistry) {
  EXPECT_EQ(MergeRegistry("", kUnLine),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad]\n"
            "\"fWrap\"=dword:00000000\n");
}

TEST(MergeRegistry, ReplacesValuesAndKeepsTheRest) {
  const std::string store =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad]\n"
      "\"fWrap\"=dword:00000001\n\"lfFaceName\"=\"Lucida \\\"Console\\\"\"\n\n"
      "[HKEY_CURRENT_USER\\Software\\Other]\n@=\"x\"\n";
  EXPECT_EQ(MergeRegistry(store,
                          "REGEDIT4\n[hkey_current_user\\software\\microsoft\\NOTEPAD]\n"
                          "\"FWRAP\"=dword:1A\n"),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\Software\\Microsoft\\Notepad]\n"
            "\"fWrap\"=dword:0000001a\n\"lfFaceName\"=\"Lucida \\\"Console\\\"\"\n\n"
            "[HKEY_CURRENT_USER\\Software\\Other]\n@=\"x\"\n");
}

TEST(MergeRegistry, RemovesValuesAndKeys) {
  const std::string store =
      "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=\"1\"\n\"y\"=\"2\"\n\n"
      "[HKEY_CURRENT_USER\\A\\B]\n\"z\"=\"3\"\n\n[HKEY_CURRENT_USER\\AB]\n\"w\"=\"4\"\n";
  EXPECT_EQ(MergeRegistry(store, "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"x\"=-\n"),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\A]\n\"y\"=\"2\"\n\n"
            "[HKEY_CURRENT_USER\\A\\B]\n\"z\"=\"3\"\n\n[HKEY_CURRENT_USER\\AB]\n\"w\"=\"4\"\n");
  EXPECT_EQ(MergeRegistry(store, "REGEDIT4\n\n[-HKEY_CURRENT_USER\\A]\n"),
            "REGEDIT4\n\n[HKEY_CURRENT_USER\\AB]\n\"w\"=\"4\"\n");
}

TEST(MergeRegistry, JoinsContinuedHexLines) {
  EXPECT_EQ(MergeRegistry("", "REGEDIT4\n[K]\n\"h\"=hex:01,02,\\\n  03\n"),
            "REGEDIT4\n\n[K]\n\"h\"=hex:01,02,03\n");
}

TEST(MergeRegistry, IgnoresAScriptThatIsNoRegistryScript) {
  const std::string store = "REGEDIT4\n\n[K]\n\"a\"=\"b\"\n";
  EXPECT_EQ(MergeRegistry(store, "[K]\n\"a\"=\"c\"\n"), store);
}

TEST(MergeRegistry, ValueSetAgainAfterItsRemovalGoesLast) {
  const std::string store = "REGEDIT4\n\n[K]\n\"a\"=\"1\"\n\"b\"=\"2\"\n\"c\"=\"3\"\n";
  EXPECT_EQ(MergeRegistry(store, "REGEDIT4\n[K]\n\"A\"=-\n\"B\"=\"4\"\n\"A\"=\"5\"\n"),
            "REGEDIT4\n\n[K]\n\"b\"=\"4\"\n\"c\"=\"3\"\n\"A\"=\"5\"\n");
  // A key removed and made again keeps none of its old values.
  EXPECT_EQ(MergeRegistry(store, "REGEDIT4\n[-k]\n[K]\n\"d\"=\"6\"\n"),
            "REGEDIT4\n\n[K]\n\"d\"=\"6\"\n");
}

TEST(FindRegistryValue, FindsOneValueIgnoringCase) {
  const std::string store =
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Fonts]\n\"Arial (TrueType)\"=\"arial.ttf\"\n"
      "\"Say \\\"Hi\\\"\"=\"hi.ttf\"\n\"Gone\"=\"g.ttf\"\n\"Gone\"=-\n\n"
      "[HKEY_LOCAL_MACHINE\\Other]\n\"x\"=\"1\"\n";
  const struct {
    const char* key;
    const char* name;
    std::optional<std::string> data;
    const char* stored_name;
  } kCases[] = {
      {"HKEY_LOCAL_MACHINE\\Fonts", "Arial (TrueType)", "\"arial.ttf\"", "Arial (TrueType)"},
      {"hkey_local_machine\\FONTS", "ARIAL (truetype)", "\"arial.ttf\"", "Arial (TrueType)"},
      {"HKEY_LOCAL_MACHINE\\Fonts", "say \"hi\"", "\"hi.ttf\"", "Say \"Hi\""},
      {"HKEY_LOCAL_MACHINE\\Fonts", "Gone", std::nullopt, ""},
      {"HKEY_LOCAL_MACHINE\\Fonts", "x", std::nullopt, ""},
      {"HKEY_LOCAL_MACHINE\\Missing", "x", std::nullopt, ""},
  };
  for (const auto& c : kCases) {
    std::string stored;
    EXPECT_EQ(FindRegistryValue(store, c.key, c.name, &stored), c.data) << c.key << " " << c.name;
    EXPECT_EQ(stored, c.stored_name) << c.key << " " << c.name;
  }
}

}  // namespace
}  // namespace glyphdesk::standin
