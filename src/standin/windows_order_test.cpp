#include "standin/windows_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "host/gbk.h"

namespace glyphdesk::standin {
namespace {

std::vector<std::string> Gbk(const std::vector<std::string>& utf8) {
  std::vector<std::string> names;
  for (const std::string& name : utf8) names.push_back(host::Utf8ToGbk(name));
  return names;
}

TEST(WindowsOrder, NamesSortAsWindowsComparesThem) {
  // Symbols before digits before letters; hyphen and apostrophe weigh
  // nothing until all else is equal; full-width letters with their ASCII
  // forms, after them; pinyin letters with their plain ones; Greek and
  // Cyrillic after Latin; Chinese characters last, in pinyin order (their
  // GB2312 codes).
  const std::vector<std::string> sorted = Gbk({
      " lead.ttf", "!x.ttf",   "_x.ttf",    "~x.ttf",   "+x.ttf", "1.ttf",   "10.ttf", "2.ttf",
      "a b.ttf",   "a.ttf",    "ab.ttf",    "a-b.ttf",  "ac.ttf", "a'c.ttf", "b.ttf",  "Ｂ.ttf",
      "bc.ttf",    "coop.ttf", "co-op.ttf", "cop.ttf",  "ē.ttf",  "f.ttf",   "Z.ttf",  "α.ttf",
      "Β.ttf",     "а.ttf",    "啊.ttf",    "宋体.ttf", "字.ttf",
  });
  std::vector<std::string> shuffled = sorted;
  std::shuffle(shuffled.begin(), shuffled.end(), std::mt19937(29));
  std::stable_sort(
      shuffled.begin(), shuffled.end(),
      [](const std::string& a, const std::string& b) { return CompareAsWindows(a, b) < 0; });
  EXPECT_EQ(shuffled, sorted);
}

TEST(WindowsOrder, LetterCaseAloneIsNoDifference) {
  const struct {
    const char* a;
    const char* b;
    int order;
  } cases[] = {
      {"Arial.TTF", "arial.ttf", 0},
      {"ＡＢ.ttf", "ａｂ.ttf", 0},
      {"ab", "a-b", -1},
      {"a-b", "ab", 1},
      {"a'b", "a-b", -1},
      {"", "a", -1},
  };
  for (const auto& c : cases) {
    const int order = CompareAsWindows(host::Utf8ToGbk(c.a), host::Utf8ToGbk(c.b));
    EXPECT_EQ(order < 0 ? -1 : (order > 0 ? 1 : 0), c.order) << c.a << " / " << c.b;
  }
}

}  // namespace
}  // namespace glyphdesk::standin
