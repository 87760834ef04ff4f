// Windows paths on the host: drive C: is a host folder, drive Z: the host
// root, and C:\Windows\Fonts may stand for another host folder. Every
// component is looked up without regard to letter case as Windows folds it; a name with no
// exact host form (no GBK form, or a character no name may hold here) is never
// matched with anything.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk::standin {

/// One folder on the way down from a drive's root.
struct Level {
  std::string name;  // GBK, as the folder is spelled on disk
  std::string host;  // the host path
};

/// A folder on a drive: the drive letter and the levels below its root.
struct Location {
  char drive = 'C';
  std::string root_host;
  std::vector<Level> levels;

  const std::string& Host() const { return levels.empty() ? root_host : levels.back().host; }
  /// "C:\" for the root, otherwise "C:\Windows\Fonts".
  std::string Windows() const;
};

/// What a Windows path names.
struct Resolved {
  /// kTooLong: the full path is longer than Windows carries (MAX_PATH).
  enum class Error { kNone, kPathNotFound, kBadName, kNoDrive, kTooLong };
  Error error = Error::kNone;
  /// The folder the named entry lies in, or, when `leaf` is empty, the
  /// folder the path names itself (a root, ".", "..").
  Location folder;
  /// The last component: as on disk when it exists, else as written.
  std::string leaf;
  /// The last component as written.
  std::string written;
  /// The host path of the named entry.
  std::string host;
  bool exists = false;
  bool is_folder = false;
  /// The last component may be created under its own name.
  bool creatable = false;

  std::string Windows() const;
  /// The named entry as a folder location (for an existing folder).
  Location AsLocation() const;
};

/// The host name of a Windows name in GBK, or "" when it has none: the
/// conversion must come back to the very same bytes, and the name must not
/// hold a character no name may hold here (see drives.cpp).
std::string HostName(std::string_view gbk_name);

/// How a host name is shown: GBK, with "?" for a character that has no GBK
/// form or that no name may hold here.
std::string DisplayName(std::string_view host_name);

/// The name Windows gives the last component `name` of a path: without its
/// trailing dots and spaces ("t.ttf. " is "t.ttf"). A name of dots and
/// spaces alone comes out empty.
std::string WindowsName(std::string_view name);

/// Whether Windows can carry the path of `name` (GBK) in `folder`: its full
/// path, drive and terminating null included, fits in MAX_PATH.
bool FitsWindowsPath(const Location& folder, std::string_view name);

/// Joins a host folder and a name.
std::string JoinHost(const std::string& folder, std::string_view name);

class Drives {
 public:
  /// `drive_c` and `fonts` are absolute host paths; `fonts` may be empty.
  Drives(std::string drive_c, std::string fonts);

  bool HasDrive(char drive) const { return drive == 'C' || drive == 'Z'; }
  char current() const { return current_; }
  void SetCurrent(char drive) { current_ = drive; }
  const Location& Cwd(char drive) const { return drive == 'Z' ? cwd_z_ : cwd_c_; }
  /// Makes `location` the current directory of its drive.
  void SetCwd(const Location& location);
  Location Root(char drive) const;

  /// The location of an absolute host folder: under C:\Windows\Fonts when it
  /// lies in the fonts folder, under C: when it lies in drive C's folder,
  /// otherwise under Z:.
  Location FromHost(const std::string& host) const;

  /// Resolves a Windows path against the current drive and the per-drive
  /// current directories; a path that begins with "/" and names no drive is
  /// a host path (drive Z:). With `create_folders`, missing folders on the way
  /// to the last component are made under the names written; `*mkdir_error`
  /// gets errno when that fails.
  Resolved Resolve(std::string_view path, bool create_folders = false,
                   int* mkdir_error = nullptr) const;

  const std::string& drive_c() const { return drive_c_; }
  /// How many times a name was looked up on disk, for tests that count.
  size_t Probes() const { return probes_; }

 private:
  /// `name` below `at` is C:\Windows\Fonts standing for the fonts folder.
  bool IsMappedFonts(const Location& at, std::string_view name) const;
  /// The folder below `at` named `name` (GBK), when it exists.
  bool Child(const Location& at, std::string_view name, Level* child) const;
  /// Where resolving `*path` starts (a drive's root or current directory),
  /// with the drive taken off `*path`; kNoDrive for a drive there is not.
  Resolved::Error Start(std::string_view* path, Location* at) const;
  /// Goes from `*at` into its folder `part`, made first when it is missing
  /// and `create_folders` is set.
  Resolved::Error Enter(Location* at, const std::string& part, bool create_folders,
                        int* mkdir_error) const;
  /// Fills in what `name` in the folder `at` is: an entry that exists, or a
  /// name that may or may not be made.
  void ResolveLeaf(const Location& at, const std::string& name, Resolved* resolved) const;

  std::string drive_c_;
  std::string fonts_;
  char current_ = 'C';
  Location cwd_c_;
  Location cwd_z_;
  mutable size_t probes_ = 0;
};

}  // namespace glyphdesk::standin
