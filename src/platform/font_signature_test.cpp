#include "platform/font_signature.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "support/test_fonts.h"

namespace glyphdesk::platform {
namespace {

using namespace std::string_literals;

TEST(FontSignatureTest, TellsTheKindsApartByTheirFirstBytes) {
  const struct {
    std::string first;
    uint64_t size;
    FontFileKind kind;
  } cases[] = {
      {"\x00\x01\x00\x00\x00\x0F"s, 9000, FontFileKind::kSfnt},
      {"OTTO\x00\x0B"s, 900, FontFileKind::kSfnt},
      {"true\x00\x0B"s, 900, FontFileKind::kSfnt},
      {"ttcf\x00\x01\x00\x00"s, 9000, FontFileKind::kCollection},
      {"MZ\x90\x00"s, 5000, FontFileKind::kWindowsBitmap},
      // A metrics file holds its own size; an sfnt's bytes behind 00 01
      // are its table count, which does not give the file's size.
      {"\x00\x01\x75\x00\x00\x00GdProbe"s, 117, FontFileKind::kType1},
      {"\x00\x01\x75\x00\x00\x00GdProbe"s, 118, FontFileKind::kUnknown},
      {"%!PS-AdobeFont-1.0: Probe"s, 100, FontFileKind::kType1},
      {"%!FontType1-1.0: Probe"s, 100, FontFileKind::kType1},
      {"StartFontMetrics 3.0\n"s, 100, FontFileKind::kType1},
      {"\xEF\xBB\xBF  <?xml version=\"1.0\"?><svg>"s, 100, FontFileKind::kSvg},
      {"<?xml version=\"1.0\"?><html>"s, 100, FontFileKind::kUnknown},
      {"STARTFONT 2.1\n"s, 100, FontFileKind::kBdf},
      {""s, 0, FontFileKind::kUnknown},
      {"OTT"s, 3, FontFileKind::kUnknown},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KindOfFontBytes(c.first, c.size), c.kind) << c.first;
  }
}

TEST(FontSignatureTest, AnEmbeddedOpenTypeHeaderHasItsMagicAndAKnownVersion) {
  const struct {
    uint32_t version;
    FontFileKind kind;
  } cases[] = {
      {0x00010000, FontFileKind::kEmbeddedOpenType},
      {0x00020001, FontFileKind::kEmbeddedOpenType},
      {0x00020002, FontFileKind::kEmbeddedOpenType},
      {0x00030000, FontFileKind::kUnknown},
  };
  for (const auto& c : cases) {
    std::string header(36, '\0');
    for (int i = 0; i < 4; ++i) header[8 + i] = static_cast<char>(c.version >> (8 * i));
    header[34] = 'L';
    header[35] = 'P';
    EXPECT_EQ(KindOfFontBytes(header, 5000), c.kind) << std::hex << c.version;
    header[35] = 'Q';
    EXPECT_EQ(KindOfFontBytes(header, 5000), FontFileKind::kUnknown) << std::hex << c.version;
  }
}

// Every cut of a real module is read within its bytes: it gives no module,
// or one with faces, never a read past the end.
TEST(FontSignatureTest, ACutModuleIsReadWithinItsBytes) {
  REQUIRE_TEST_FONTS();
  std::ifstream in(testing::TestFont("GdProbe.fon"), std::ios::binary);
  const std::string whole((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ASSERT_GT(whole.size(), 1000u);
  const std::optional<BitmapFontModule> module = ReadBitmapFontModule(whole);
  ASSERT_TRUE(module);
  EXPECT_EQ(module->description, "GdProbe 10 (VGA res)");
  EXPECT_EQ(module->faces, std::vector<std::string>{"GdProbe"});
  for (size_t length = 0; length < whole.size(); ++length) {
    // A heap copy of the cut, so that a sanitizer sees a read past its end.
    const std::string cut = whole.substr(0, length);
    const std::optional<BitmapFontModule> read = ReadBitmapFontModule(cut);
    if (read) {
      EXPECT_FALSE(read->faces.empty()) << length;
    }
  }
}

}  // namespace
}  // namespace glyphdesk::platform
