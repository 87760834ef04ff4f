#include "screens/scope_choice.h"

#include <gtest/gtest.h>

namespace glyphdesk {
namespace {

TEST(ScopeChoice, OnlyAStandardUserOfASystemWithUserFontsGetsThem) {
  const struct {
    bool administrator, user_fonts;
    FontScope::Kind kind;
  } cases[] = {
      {true, true, FontScope::Kind::kMachine},
      {true, false, FontScope::Kind::kMachine},
      {false, true, FontScope::Kind::kUser},
      // An older system: the machine's fonts, whose changes are refused.
      {false, false, FontScope::Kind::kMachine},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ChooseFontScope(c.administrator, c.user_fonts).kind, c.kind)
        << c.administrator << c.user_fonts;
  }
}

}  // namespace
}  // namespace glyphdesk
