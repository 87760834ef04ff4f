// What a path given for adding must be before anything is tried with it:
// each rule and its reason written once. The add screen and the command line
// hold a path to the rules in orders and with a length of their own.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "common/short_text.h"

namespace glyphdesk {

enum class PathRule {
  kNamesAFile,          ///< the path ends in a file name
  kFitsLength,          ///< at most `most_bytes` bytes
  kNoControlByte,       ///< no byte below 32, such as a line feed
  kWholeCharacters,     ///< every GBK character whole
  kNoQuote,             ///< no double quote
  kNoWildcard,          ///< no * or ?
  kNoBackslashOnPosix,  ///< a POSIX path (from "/") holds no backslash
  kNameFits,            ///< the file name fits the file system
};

struct PathRules {
  /// The rules in the order they are tried: the first broken one is the
  /// reason given.
  std::vector<PathRule> order;
  size_t most_bytes = 0;
  /// The reason of a path longer than `most_bytes`.
  ShortText too_long;
};

/// Why `path`, whose file name is `name`, is not even tried under `rules`,
/// if it is not.
std::optional<ShortText> PathRefusal(std::string_view path, std::string_view name,
                                     const PathRules& rules);

}  // namespace glyphdesk
