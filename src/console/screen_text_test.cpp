#include "console/screen_text.h"

#include <gtest/gtest.h>

#include "support/test_console.h"

namespace glyphdesk {
namespace {

using testing::GbkOf;
using testing::Utf8;

TEST(FittedToWidthTest, KeepsShortTextsAndCutsLongOnesAfterWholeCharacters) {
  struct Case {
    std::string text;  // UTF-8
    size_t width;
    std::string shown;
  } cases[] = {
      {"abc", 3, "abc"},
      {"abcd", 3, "..."},
      {"abcdefgh", 7, "abcd..."},
      {"字体abc", 7, "字体abc"},
      {"a字体名称", 6, "a字..."},
      // A cut inside 字 would leave half a character: it goes whole.
      {"ab字体名称", 6, "ab..."},
      {"tab\there", 8, "tab?here"},
      // The euro sign is one byte, one cell.
      {"a€bcdefg", 6, "a€b..."},
  };
  for (const Case& c : cases) {
    const ShortText shown = FittedToWidth(ShortText(GbkOf(c.text)), c.width);
    EXPECT_EQ(Utf8(shown.View()), c.shown) << c.text << " in " << c.width;
    EXPECT_LE(shown.Length(), c.width) << c.text;
  }
}

TEST(FittedAroundTest, CutsOnlyTheMiddlePart) {
  struct Case {
    const char* before;
    const char* part;
    const char* after;
    size_t width;
    const char* shown;
  } cases[] = {
      {"[", "name", "] ok", 9, "[name] ok"},
      {"[", "a long name", "] ok", 12, "[a lo...] ok"},
      {"[", "a long name", "] ok", 11, "[a l...] ok"},
      {"[", "name", "] not ok", 10, "[name] ..."},  // no room for the part: the whole is cut
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FittedAround(c.before, std::string_view(c.part), c.after, c.width).View(),
              std::string(c.shown))
        << c.part << " in " << c.width;
  }
}

}  // namespace
}  // namespace glyphdesk
