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

}  // namespace
}  // namespace glyphdesk::standin
