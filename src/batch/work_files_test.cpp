#include "batch/work_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace glyphdesk::work_files {
namespace {

TEST(WorkFilesTest, WorkNamesNeverRepeatAndAreKnownAsWorkNames) {
  std::set<std::string> names;
  for (int i = 0; i < 1000; ++i) {
    const std::string name = NewWorkName();
    EXPECT_TRUE(IsWorkName(name)) << name;
    EXPECT_TRUE(names.insert(name).second) << "repeated: " << name;
  }
  // The time and a random part come before the count: a run that gets the
  // process number of an earlier one still gives other names.
  const std::string name = *names.begin();
  EXPECT_NE(name.rfind("~GlyphDesk-", 0), std::string::npos);
  EXPECT_GE(std::count(name.begin(), name.end(), '-'), 3) << name;
  for (const char* other :
       {"~GlyphDesk-.tmp", "GlyphDesk-1-1.tmp", "~GlyphDesk-1-1.ttf", "a.ttf"}) {
    EXPECT_FALSE(IsWorkName(other)) << other;
  }
}

}  // namespace
}  // namespace glyphdesk::work_files
