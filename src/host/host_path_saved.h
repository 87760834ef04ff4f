// The names of one folder, sorted by their form with letter case folded
// (FoldedName) and then as they are, in one block of bytes that is also the form
// they are saved in between processes:
//   "GDNAMES3", device, inode, modification and change times (seconds and
//   nanoseconds) and the count as 64-bit numbers, one 32-bit offset a name,
//   then each name ended by a zero byte, and "GDNAMES3" again.
// A saved list answers only for the folder it was made from (device and
// inode) while that folder's times are still the ones it was made at.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk::host {

/// Compares `name` with its letter case folded (FoldedName) to `folded`: below,
/// equal to or above 0.
int CompareFolded(std::string_view name, std::string_view folded);

class NameList {
 public:
  /// Names in the list's order.
  using Entries = std::vector<std::string_view>;

  NameList() = default;
  /// The list of `entries` (sorted) of the folder that `stamp` describes.
  static NameList Make(const struct stat& stamp, const Entries& entries);
  /// The list saved in `file`, when it is whole and made from the folder
  /// `now` describes, as it is now.
  static std::optional<NameList> Load(const std::string& file, const struct stat& now);
  /// `file` begins as a list saved from the folder `now` describes, as it
  /// is now (the rest is checked when it is loaded).
  static bool IsSavedFor(const std::string& file, const struct stat& now);

  /// The names whose folded form is `folded`, in name order.
  std::vector<std::string> Find(std::string_view folded) const;
  /// The names whose folded form begins with `folded_prefix`, in name order.
  std::vector<std::string> FindStartingWith(std::string_view folded_prefix) const;
  size_t size() const { return count_; }
  /// Name `i`, for i below size().
  std::string_view At(size_t i) const;
  /// Writes the list into `file` in one step (a work file renamed).
  bool Save(const std::string& file) const;

 private:
  /// The first name whose folded form is not below `folded`.
  size_t LowerBound(std::string_view folded) const;
  size_t TextStart() const;
  uint32_t Offset(size_t i) const;

  std::string bytes_;
  size_t count_ = 0;
};

}  // namespace glyphdesk::host
