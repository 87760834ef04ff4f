// GBK and UTF-8 on POSIX: the host library's conversions, which the stand-in
// interpreter uses too.
#include "host/gbk.h"
#include "platform/encoding.h"

namespace glyphdesk::platform {

std::string Utf8ToGbk(std::string_view utf8) {
  return host::Utf8ToGbk(utf8);
}

std::string GbkToUtf8(std::string_view gbk) {
  return host::GbkToUtf8(gbk);
}

}  // namespace glyphdesk::platform
