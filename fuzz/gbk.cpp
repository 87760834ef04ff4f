// GBK (code page 936) and UTF-8: the conversions and the comparisons that
// ignore letter case. An input is two names parted by a zero byte (the
// second, when missing, is the first with its ASCII letters' case turned).
// Properties:
//   - a name taken from GBK to UTF-8 and back is the same bytes, unless the
//     conversion refused a byte of it (U+FFFD); the same from UTF-8 to GBK
//     and back, unless a character had no GBK form ("?");
//   - the exact conversion of a name the user gives yields a GBK form only
//     when it converts back to the very same UTF-8;
//   - the stand-in's host name of a GBK name is either refused ("") or
//     converts back to the very same name;
//   - every case-insensitive comparison equals a model that takes each
//     character to its Unicode capital, as Windows file systems do (the C
//     library's towupper in a UTF-8 locale), and never reads a second byte
//     of a two-byte character as a letter of its own.
#include <algorithm>
#include <clocale>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/listing_reader.h"
#include "fuzz_check.h"
#include "host/gbk_rules.h"
#include "platform/encoding.h"
#include "standin/drives.h"
#include "standin/text.h"

namespace glyphdesk::fuzz {
namespace {

constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

bool IsLead(unsigned char byte) {
  return byte >= 0x81 && byte <= 0xFE;
}

/// `text` with a-z made capitals where they stand as characters of their
/// own; a lead byte and the byte after it stay as they are.
std::string UpperModel(std::string_view text) {
  std::string upper;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (IsLead(static_cast<unsigned char>(c)) && i + 1 < text.size()) {
      upper += c;
      upper += text[++i];
    } else {
      upper += c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    }
  }
  return upper;
}

/// The one code point `utf8` holds, or nothing when it holds another count
/// or the replacement character.
std::optional<char32_t> OneCodePoint(std::string_view utf8) {
  if (utf8.empty() || utf8 == kReplacement) return std::nullopt;
  const auto lead = static_cast<unsigned char>(utf8[0]);
  const size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  if (utf8.size() != length) return std::nullopt;
  char32_t code = length == 1 ? lead : lead & (0x7F >> length);
  for (size_t k = 1; k < length; ++k) code = code << 6 | (utf8[k] & 0x3F);
  return code;
}

/// Each character of `text` as a word: ASCII made capital, a two-byte
/// character as its Unicode capital, bytes that are no character as they
/// are. Two names are one name on Windows exactly when their words agree.
std::vector<std::string> CapitalWords(std::string_view text) {
  std::vector<std::string> words;
  for (size_t i = 0; i < text.size(); ++i) {
    if (!IsLead(static_cast<unsigned char>(text[i])) || i + 1 == text.size()) {
      words.push_back(UpperModel(text.substr(i, 1)));
      continue;
    }
    const std::string_view pair = text.substr(i++, 2);
    const std::optional<char32_t> code = OneCodePoint(platform::GbkToUtf8(pair));
    words.push_back(code ? "U+" + std::to_string(std::towupper(static_cast<wint_t>(*code)))
                         : std::string(pair));
  }
  return words;
}

bool SameModel(std::string_view a, std::string_view b) {
  return CapitalWords(a) == CapitalWords(b);
}

size_t Count(std::string_view text, std::string_view what) {
  size_t count = 0;
  for (size_t at = text.find(what); at != std::string_view::npos; at = text.find(what, at + 1)) {
    ++count;
  }
  return count;
}

bool ValidUtf8(std::string_view text) {
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    size_t length = 1;
    uint32_t low = 0;
    uint32_t value = lead;
    if (lead >= 0x80) {
      if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, low = 0x80, value = lead & 0x1F;
      } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, low = 0x800, value = lead & 0x0F;
      } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, low = 0x10000, value = lead & 0x07;
      } else {
        return false;
      }
      if (i + length > text.size()) return false;
      for (size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return false;
        value = value << 6 | (next & 0x3F);
      }
      if (value < low || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    }
    i += length;
  }
  return true;
}

void CheckConversions(std::string_view name) {
  const std::string utf8 = platform::GbkToUtf8(name);
  if (Count(utf8, kReplacement) == 0) {
    const std::string back = platform::Utf8ToGbk(utf8);
    FUZZ_CHECK(back == name, "GBK -> UTF-8 -> GBK is exact or refused",
               "GBK " + Shown(name) + "\nUTF-8 " + Shown(utf8) + "\nback " + Shown(back));
  }
  if (ValidUtf8(name)) {
    const std::string gbk = platform::Utf8ToGbk(name);
    if (Count(gbk, "?") == Count(name, "?")) {
      const std::string back = platform::GbkToUtf8(gbk);
      FUZZ_CHECK(back == name, "UTF-8 -> GBK -> UTF-8 is exact or refused",
                 "UTF-8 " + Shown(name) + "\nGBK " + Shown(gbk) + "\nback " + Shown(back));
    }
  }
  // The conversion of the names the user gives: a GBK form that converts
  // back to the very same text, or none.
  const std::optional<std::string> exact = platform::Utf8ToGbkExactly(name);
  const bool round_trip = ValidUtf8(name) && [&] {
    const std::string gbk = platform::Utf8ToGbk(name);
    return platform::GbkToUtf8(gbk) == name;
  }();
  FUZZ_CHECK(exact.has_value() == round_trip && (!exact || platform::GbkToUtf8(*exact) == name),
             "a name from the user converts exactly or is refused",
             "UTF-8 " + Shown(name) + "\nexactly " +
                 (exact ? Shown(*exact) : std::string("refused")) + "\nround trip " +
                 (round_trip ? "exact" : "not exact"));
  const std::string host = standin::HostName(name);
  if (!host.empty()) {
    const std::optional<std::string> back = platform::Utf8ToGbkExactly(host);
    FUZZ_CHECK(back == name, "a host name is the very same name or refused",
               "GBK " + Shown(name) + "\nhost " + Shown(host) + "\nback " +
                   (back ? Shown(*back) : std::string("refused")));
  }
}

void CheckComparisons(std::string_view a, std::string_view b) {
  const bool same = SameModel(a, b);
  const std::string detail =
      "a " + Shown(a) + "\nb " + Shown(b) + "\nmodel: " + (same ? "same" : "different");
  FUZZ_CHECK(SameIgnoringCase(a, b) == same, "listing names compare without a second byte's case",
             detail);
  FUZZ_CHECK(standin::EqualIgnoringCase(a, b) == same,
             "the stand-in's names compare without a second byte's case", detail);
  FUZZ_CHECK((standin::CompareFolded(a, b) == 0) == same,
             "the stand-in's folded order agrees with its equality", detail);
  FUZZ_CHECK(standin::FoldCase(a) == standin::FoldCase(b) || !same,
             "the stand-in's case fold agrees with its equality", detail);
  FUZZ_CHECK(gbk::SameIgnoringCase(a, b) == same, "GBK names compare without a second byte's case",
             detail);
  FUZZ_CHECK(gbk::UpperAscii(a) == UpperModel(a), "capitals of single-byte letters only",
             "a " + Shown(a) + "\ngot " + Shown(gbk::UpperAscii(a)));
  for (int byte = 0; byte < 256; ++byte) {
    FUZZ_CHECK(gbk::IsLeadByte(static_cast<unsigned char>(byte)) == IsLead(byte),
               "lead bytes are 0x81 to 0xFE", std::to_string(byte));
  }
}

/// `text` with the case of every ASCII letter turned.
std::string CaseTurned(std::string_view text) {
  std::string turned(text);
  for (char& c : turned) {
    if (c >= 'a' && c <= 'z') {
      c = static_cast<char>(c - 'a' + 'A');
    } else if (c >= 'A' && c <= 'Z') {
      c = static_cast<char>(c - 'A' + 'a');
    }
  }
  return turned;
}

}  // namespace
}  // namespace glyphdesk::fuzz

// The model's capitals are Unicode's only in a UTF-8 locale.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (std::setlocale(LC_CTYPE, "C.UTF-8") == nullptr) {
    std::fputs("fuzz_gbk: no C.UTF-8 locale for the case model\n", stderr);
    std::exit(1);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyphdesk::fuzz;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t zero = input.find('\0');
  const std::string_view a = input.substr(0, zero);
  const std::string b =
      zero == std::string_view::npos ? CaseTurned(a) : std::string(input.substr(zero + 1));
  CheckConversions(a);
  CheckConversions(b);
  CheckComparisons(a, b);
  CheckComparisons(b, a);
  return 0;
}
