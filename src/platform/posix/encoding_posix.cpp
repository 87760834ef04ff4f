// GBK and UTF-8 on POSIX: the host library's conversions, which the stand-in
// interpreter uses too, and an exact conversion of the user's names through
// iconv.
#include <errno.h>
#include <iconv.h>

#include "host/gbk.h"
#include "platform/encoding.h"

namespace glyphdesk::platform {

namespace {

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

/// One iconv conversion of a whole text; nothing on any failure (a sequence
/// that cannot be converted, one cut off at the end, no such conversion).
class StrictConverter {
 public:
  StrictConverter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
  ~StrictConverter() {
    if (cd_ != kNone) iconv_close(cd_);
  }
  StrictConverter(const StrictConverter&) = delete;
  StrictConverter& operator=(const StrictConverter&) = delete;

  std::optional<std::string> Convert(std::string_view in) {
    if (cd_ == kNone) return std::nullopt;
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    std::string out;
    char* next = const_cast<char*>(in.data());
    size_t left = in.size();
    char buffer[1024];
    for (;;) {
      char* out_next = buffer;
      size_t out_left = sizeof buffer;
      const size_t result = iconv(cd_, left > 0 ? &next : nullptr, &left, &out_next, &out_left);
      out.append(buffer, static_cast<size_t>(out_next - buffer));
      if (result == static_cast<size_t>(-1)) {
        if (errno == E2BIG) continue;
        return std::nullopt;
      }
      if (left == 0) break;
    }
    return out;
  }

 private:
  static inline const iconv_t kNone = reinterpret_cast<iconv_t>(-1);
  iconv_t cd_;
};

}  // namespace

std::string Utf8ToGbk(std::string_view utf8) {
  return host::Utf8ToGbk(utf8);
}

std::string GbkToUtf8(std::string_view gbk) {
  return host::GbkToUtf8(gbk);
}

std::optional<std::string> Utf8ToGbkExactly(std::string_view utf8) {
  if (IsAscii(utf8)) return std::string(utf8);
  static StrictConverter to_gbk("CP936", "UTF-8");
  static StrictConverter to_utf8("UTF-8", "CP936");
  std::optional<std::string> gbk = to_gbk.Convert(utf8);
  if (!gbk) return std::nullopt;
  // A table that gives two characters one form would change the name on the
  // way back: only a form that converts back to the same text counts.
  const std::optional<std::string> back = to_utf8.Convert(*gbk);
  if (!back || *back != utf8) return std::nullopt;
  return gbk;
}

}  // namespace glyphdesk::platform
