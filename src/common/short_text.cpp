#include "common/short_text.h"

#include "platform/encoding.h"

namespace glyphdesk {

void ShortText::Assign(std::string_view bytes) {
  bytes_.assign(bytes.substr(0, kMaxLength));
}

ShortText ShortText::FromUtf8(std::u8string_view utf8) {
  return ShortText(platform::Utf8ToGbk(
      std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size())));
}

unsigned char ShortText::At(size_t position) const {
  if (position < 1 || position > bytes_.size()) return 0;
  return static_cast<unsigned char>(bytes_[position - 1]);
}

ShortText ShortText::Copy(long start, long count) const {
  if (start < 1) start = 1;
  const long length = static_cast<long>(bytes_.size());
  if (start > length || count < 1) return ShortText();
  return ShortText(std::string_view(bytes_).substr(start - 1, count));
}

void ShortText::Remove(long start, long count) {
  const long length = static_cast<long>(bytes_.size());
  if (start < 1 || start > length || count < 1) return;
  bytes_.erase(start - 1, count);
}

size_t ShortText::Pos(std::string_view needle) const {
  const size_t found = bytes_.find(needle);
  return found == std::string::npos ? 0 : found + 1;
}

ShortText& ShortText::operator+=(std::string_view more) {
  const size_t room = kMaxLength - bytes_.size();
  bytes_.append(more.substr(0, room));
  return *this;
}

std::strong_ordering operator<=>(const ShortText& a, const ShortText& b) {
  const size_t common = std::min(a.bytes_.size(), b.bytes_.size());
  for (size_t i = 0; i < common; ++i) {
    const auto x = static_cast<unsigned char>(a.bytes_[i]);
    const auto y = static_cast<unsigned char>(b.bytes_[i]);
    if (x != y) return x <=> y;
  }
  return a.bytes_.size() <=> b.bytes_.size();
}

}  // namespace glyphdesk
