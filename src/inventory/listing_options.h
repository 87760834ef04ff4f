// What a listing is taken of, in which order, and which report it gives.
#pragma once

#include <cstdint>

namespace glyphdesk {

/// The order of a listing. A sorted order's value is its key digit (1 name,
/// 2 size, 3 extension, 4 date and time) times ten plus its direction digit
/// (1 ascending, 2 descending): the two keys of the order questions.
enum class SortOrder : int32_t {
  kUnsorted = 0,
  kNameAscending = 11,
  kNameDescending = 12,
  kSizeAscending = 21,
  kSizeDescending = 22,
  kExtensionAscending = 31,
  kExtensionDescending = 32,
  kDateAscending = 41,
  kDateDescending = 42,
};

/// The folder a listing is taken of.
enum class Folder : int32_t {
  kFonts = 0,
  kBackup = 1,  ///< where deleted fonts are kept for a later restore
};

/// The kind of report a listing writes: plain, or numbered with each row's
/// font code for the delete and restore screens.
enum class Report {
  kPlain,
  kNumbered,
};

}  // namespace glyphdesk
