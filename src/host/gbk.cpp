// GBK <-> UTF-8 through iconv. glibc's "CP936" is the Windows form of GBK
// (0x80 is the euro sign, the punctuation of the A1 row as Windows maps it).
#include "host/gbk.h"

#include <errno.h>
#include <iconv.h>

#include <algorithm>
#include <cstring>

namespace glyphdesk::host {

namespace {

class Converter {
 public:
  Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {
    if (cd_ == kNone) {
      problem_ = std::string("no conversion from ") + from + " to " + to + " (" +
                 std::strerror(errno) + ")";
    }
  }
  ~Converter() {
    if (cd_ != kNone) iconv_close(cd_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;

  /// Converts `in`; where a sequence cannot be converted, `skip` tells how many
  /// input bytes to pass over and `replacement` is written instead.
  template <typename Skip>
  std::string Convert(std::string_view in, std::string_view replacement, Skip skip) {
    std::string out;
    if (cd_ == kNone) return Unconverted(in, replacement);
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char* next = const_cast<char*>(in.data());
    size_t left = in.size();
    char buffer[1024];
    while (left > 0) {
      char* out_next = buffer;
      size_t out_left = sizeof buffer;
      const size_t result = iconv(cd_, &next, &left, &out_next, &out_left);
      out.append(buffer, out_next - buffer);
      if (result != static_cast<size_t>(-1)) continue;
      if (errno == E2BIG) continue;
      // EILSEQ or EINVAL (a sequence cut off at the end): replace and go on.
      const size_t bad = std::min(left, skip(std::string_view(next, left)));
      next += bad;
      left -= bad;
      out.append(replacement);
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    return out;
  }

  /// Why there is no conversion, or "".
  const std::string& problem() const { return problem_; }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);

  /// ASCII as it is and `replacement` for every other byte.
  static std::string Unconverted(std::string_view in, std::string_view replacement) {
    std::string out;
    for (const char c : in) {
      if (static_cast<unsigned char>(c) < 0x80) {
        out += c;
      } else {
        out.append(replacement);
      }
    }
    return out;
  }

  iconv_t cd_;
  std::string problem_;
};

Converter& ToGbk() {
  static Converter converter("CP936", "UTF-8");
  return converter;
}

Converter& ToUtf8() {
  static Converter converter("UTF-8", "CP936");
  return converter;
}

/// The length of the UTF-8 sequence that starts `text`, at least 1.
size_t Utf8SequenceLength(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  size_t length = lead < 0xC0 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
  size_t valid = 1;
  while (valid < length && valid < text.size() &&
         (static_cast<unsigned char>(text[valid]) & 0xC0) == 0x80) {
    ++valid;
  }
  return valid;
}

/// Where the first tag character (U+E0000 to U+E007F: F3 A0 80 80 to
/// F3 A0 81 BF in UTF-8) starts in `text`, or npos.
size_t FindTagCharacter(std::string_view text) {
  for (size_t at = text.find("\xF3\xA0"); at != std::string_view::npos;
       at = text.find("\xF3\xA0", at + 1)) {
    if (at + 4 > text.size()) break;
    const auto third = static_cast<unsigned char>(text[at + 2]);
    const auto fourth = static_cast<unsigned char>(text[at + 3]);
    if ((third == 0x80 || third == 0x81) && (fourth & 0xC0) == 0x80) return at;
  }
  return std::string_view::npos;
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

}  // namespace

// ASCII is the same in both encodings; most texts are ASCII, and leaving
// iconv alone for them spares every short-lived process its set-up.
//
// glibc's converter passes over the tag characters U+E0000 to U+E007F
// without a word, as if they were not there; they have no GBK form, so each
// becomes "?" like any other such character, and a name never shrinks into
// another one.
std::string Utf8ToGbk(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  std::string gbk;
  for (;;) {
    const size_t tag = FindTagCharacter(utf8);
    gbk += ToGbk().Convert(utf8.substr(0, tag), "?", Utf8SequenceLength);
    if (tag == std::string_view::npos) return gbk;
    gbk += '?';
    utf8.remove_prefix(tag + 4);
  }
}

std::string GbkToUtf8(std::string_view gbk) {
  if (IsAscii(gbk)) return std::string(gbk);
  return ToUtf8().Convert(gbk, "\xEF\xBF\xBD", [](std::string_view) { return size_t{1}; });
}

std::string ConversionProblem() {
  if (!ToGbk().problem().empty()) return ToGbk().problem();
  return ToUtf8().problem();
}

}  // namespace glyphdesk::host
