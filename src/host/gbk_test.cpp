#include "host/gbk.h"

#include <gtest/gtest.h>

namespace glyphdesk::host {
namespace {

TEST(GbkConversionTest, IsThereOrSaysWhichConversionIsMissingAndWhy) {
  EXPECT_EQ(GbkConversionProblem(), "") << "the tests need iconv's CP936";
  EXPECT_EQ(ConversionProblem("NO-SUCH-CODE-PAGE", "UTF-8"),
            "iconv cannot convert UTF-8 to NO-SUCH-CODE-PAGE: Invalid argument");
}

}  // namespace
}  // namespace glyphdesk::host
