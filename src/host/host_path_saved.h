// The names of one folder, sorted by their letter-case-folded form, in one
// block of bytes that is also the form they are saved in between processes:
//   "GDNAMES1", device, inode, modification and change times (seconds and
//   nanoseconds) and the count as 64-bit numbers, one 32-bit offset a name,
//   then "folded\0name\0" for each name, and "GDNAMES1" again.
// A saved list answers only for the folder it was made from (device and
// inode) while that folder's times are still the ones it was made at.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glyphdesk::host {

class NameList {
 public:
  /// Folded name and name pairs, sorted.
  using Entries = std::vector<std::pair<std::string_view, std::string_view>>;

  NameList() = default;
  /// The list of `entries` (sorted) of the folder that `stamp` describes.
  static NameList Make(const struct stat& stamp, const Entries& entries);
  /// The list saved in `file`, when it is whole and made from the folder
  /// `now` describes, as it is now.
  static std::optional<NameList> Load(const std::string& file, const struct stat& now);

  /// The names whose folded form is `folded`, in name order.
  std::vector<std::string> Find(std::string_view folded) const;
  size_t size() const { return count_; }
  /// The folded name and the name of entry `i`, for i below size().
  std::pair<std::string_view, std::string_view> At(size_t i) const;
  /// Writes the list into `file` in one step (a work file renamed).
  bool Save(const std::string& file) const;

 private:
  size_t TextStart() const;
  uint32_t Offset(size_t i) const;

  std::string bytes_;
  size_t count_ = 0;
};

}  // namespace glyphdesk::host
