// The short text: a byte string of at most 255 bytes, in GBK.
//
// Assignment and concatenation keep the first 255 bytes. Positions are
// 1-based, as in the rules below, and every length counts bytes.
#pragma once

#include <compare>
#include <string>
#include <string_view>

namespace glyphdesk {

class ShortText {
 public:
  static constexpr size_t kMaxLength = 255;

  ShortText() = default;
  explicit ShortText(std::string_view bytes) { Assign(bytes); }
  explicit ShortText(const std::string& bytes) { Assign(bytes); }
  /// Implicit, so that a command or text can be passed as a literal.
  ShortText(const char* bytes) { Assign(bytes); }  // NOLINT(google-explicit-constructor)

  /// Converts a UTF-8 text of the source code into GBK.
  static ShortText FromUtf8(std::u8string_view utf8);

  size_t Length() const { return bytes_.size(); }
  bool Empty() const { return bytes_.empty(); }
  std::string_view View() const { return bytes_; }
  const std::string& Str() const { return bytes_; }
  /// The byte at 1-based `position`; 0 outside the text.
  unsigned char At(size_t position) const;
  unsigned char Last() const { return At(Length()); }

  /// `count` bytes from `start`: a start before 1 starts at 1, a start beyond
  /// the end gives an empty text, a count past the end gives the rest.
  ShortText Copy(long start, long count) const;
  /// Removes `count` bytes from `start`: nothing when the start is below 1 or
  /// beyond the end or the count below 1; a count past the end removes the rest.
  void Remove(long start, long count);
  /// 1-based position of the first occurrence of `needle`, 0 when none.
  size_t Pos(std::string_view needle) const;

  ShortText& operator+=(std::string_view more);
  ShortText& operator+=(const ShortText& more) { return *this += more.View(); }
  ShortText& operator+=(const char* more) { return *this += std::string_view(more); }
  ShortText& operator+=(char byte) { return *this += std::string_view(&byte, 1); }
  friend ShortText operator+(ShortText left, std::string_view right) { return left += right; }
  friend ShortText operator+(ShortText left, const std::string& right) {
    return left += std::string_view(right);
  }
  friend ShortText operator+(ShortText left, const ShortText& right) {
    return left += right.View();
  }
  friend ShortText operator+(ShortText left, const char* right) { return left += right; }
  friend ShortText operator+(const char* left, const ShortText& right) {
    return ShortText(left) += right;
  }

  /// Byte by byte as unsigned values; a prefix is smaller than the longer text.
  friend std::strong_ordering operator<=>(const ShortText& a, const ShortText& b);
  friend bool operator==(const ShortText& a, const ShortText& b) { return a.bytes_ == b.bytes_; }

 private:
  void Assign(std::string_view bytes);
  std::string bytes_;
};

/// GBK bytes of a UTF-8 text of the source code; for the program's fixed texts.
inline ShortText Gbk(std::u8string_view utf8) {
  return ShortText::FromUtf8(utf8);
}

}  // namespace glyphdesk
