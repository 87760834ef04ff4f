#include "batch/work_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace glyphdesk::work_files {
namespace {

TEST(WorkFilesTest, WorkNamesNeverRepeatAndAreKnownAsWorkNames) {
  WorkNames work_names;
  std::set<std::string> names;
  for (int i = 0; i < 1000; ++i) {
    const std::string name = work_names.Next();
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

TEST(WorkFilesTest, TwoRunsInOneSecondGiveOtherNamesAndTags) {
  // Each run draws its own random part: the same second and count do not
  // make the same name, nor the same tag for its checks.
  WorkNames first, second;
  EXPECT_NE(first.Next(), second.Next());
  EXPECT_NE(first.NextTag(), second.NextTag());
}

}  // namespace
}  // namespace glyphdesk::work_files
