// What a listing is taken of, in which order, and which report it gives.
#pragma once

namespace glyphdesk {

/// The order of a listing: as the folder gives its files, or by one of four
/// keys in either direction.
enum class SortOrder {
  kUnsorted,
  kNameAscending,
  kNameDescending,
  kSizeAscending,
  kSizeDescending,
  kExtensionAscending,
  kExtensionDescending,
  kDateAscending,
  kDateDescending,
};

/// The folder a listing is taken of.
enum class Folder {
  kFonts,
  kBackup,  ///< where deleted fonts are kept for a later restore
};

/// The kind of report a listing writes: plain, or numbered with each row's
/// font code for the delete and restore screens.
enum class Report {
  kPlain,
  kNumbered,
};

}  // namespace glyphdesk
