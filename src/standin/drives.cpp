#include "standin/drives.h"

#include <sys/stat.h>

#include <cctype>
#include <cerrno>

#include "host/gbk.h"
#include "host/gbk_rules.h"
#include "host/host_path.h"
#include "standin/host_files.h"
#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

/// Characters no name may hold here: the separators, the drive colon, the
/// quote that would end a quoted operand, control characters that would end
/// a batch line, and "?" and "*", which a listing shows for characters that
/// have no GBK form. "<", ">" and "|", which Windows forbids too, are let
/// through: inside quotes they are plain characters, and host folders hold
/// such names.
bool IsForbidden(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte < 0x20 || c == ':' || c == '"' || c == '?' || c == '*' || c == '\\' || c == '/';
}

/// `path` is `base` or lies below it.
bool IsUnder(const std::string& path, const std::string& base) {
  if (base.empty()) return false;
  if (base == "/") return !path.empty() && path[0] == '/';
  return path == base || (path.size() > base.size() && path.compare(0, base.size(), base) == 0 &&
                          path[base.size()] == '/');
}

/// The host components of `path` below `base`.
std::vector<std::string> ComponentsBelow(const std::string& path, const std::string& base) {
  std::vector<std::string> parts;
  size_t start = base == "/" ? 1 : base.size() + 1;
  while (start < path.size()) {
    size_t end = path.find('/', start);
    if (end == std::string::npos) end = path.size();
    if (end > start) parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  return parts;
}

/// The full Windows path that resolving `parts` from `start` names, as
/// Windows makes it before it looks anything up: "." and ".." taken away.
std::string FullWindowsPath(const Location& start, const std::vector<std::string>& parts) {
  std::vector<std::string_view> names;
  for (const Level& level : start.levels) names.push_back(level.name);
  for (const std::string& part : parts) {
    if (part == ".") continue;
    if (part == "..") {
      if (!names.empty()) names.pop_back();
      continue;
    }
    names.push_back(part);
  }
  std::string path(1, start.drive);
  path += ":\\";
  for (size_t i = 0; i < names.size(); ++i) {
    if (i > 0) path += '\\';
    path += names[i];
  }
  return path;
}

}  // namespace

std::string WindowsName(std::string_view name) {
  // A dot or a space is never the second byte of a GBK character.
  while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.remove_suffix(1);
  return std::string(name);
}

namespace {

/// The components of a path as Windows takes them: the last loses its
/// trailing dots and spaces, one before it a single trailing dot. "." and
/// ".." stay. False when the last comes out empty ("..." or ". ").
bool WindowsComponents(std::vector<std::string>* parts) {
  for (size_t i = 0; i < parts->size(); ++i) {
    std::string& part = (*parts)[i];
    if (part == "." || part == "..") continue;
    if (i + 1 == parts->size()) {
      part = WindowsName(part);
      if (part.empty()) return false;
    } else if (part.size() > 1 && part.back() == '.' && part[part.size() - 2] != '.') {
      part.pop_back();
    }
  }
  return true;
}

}  // namespace

bool FitsWindowsPath(const Location& folder, std::string_view name) {
  std::string path = folder.Windows();
  if (!folder.levels.empty()) path += '\\';
  path += name;
  return gbk::FitsWindowsPath(path);
}

std::string Location::Windows() const {
  std::string path(1, drive);
  path += ":\\";
  for (size_t i = 0; i < levels.size(); ++i) {
    if (i > 0) path += '\\';
    path += levels[i].name;
  }
  return path;
}

std::string Resolved::Windows() const {
  if (leaf.empty()) return folder.Windows();
  std::string path = folder.Windows();
  if (!folder.levels.empty()) path += '\\';
  return path + leaf;
}

Location Resolved::AsLocation() const {
  Location location = folder;
  if (!leaf.empty()) location.levels.push_back({leaf, host});
  return location;
}

std::string HostName(std::string_view gbk_name) {
  for (size_t i = 0; i < gbk_name.size(); i += CharLength(gbk_name, i)) {
    if (CharLength(gbk_name, i) == 1 && IsForbidden(gbk_name[i])) return "";
  }
  std::string host = host::GbkToUtf8(gbk_name);
  if (host::Utf8ToGbk(host) != gbk_name) return "";
  return host;
}

std::string DisplayName(std::string_view host_name) {
  std::string shown = host::Utf8ToGbk(host_name);
  for (size_t i = 0; i < shown.size(); i += CharLength(shown, i)) {
    if (CharLength(shown, i) == 1 && IsForbidden(shown[i])) shown[i] = '?';
  }
  // A name whose conversion does not come back whole (bytes that are not
  // UTF-8, a character that shares its GBK form with another) is shown with
  // "?" too, so that it can never pass for the name of another file.
  if (host::GbkToUtf8(host::Utf8ToGbk(host_name)) != host_name &&
      shown.find('?') == std::string::npos) {
    shown += '?';
  }
  return shown;
}

std::string JoinHost(const std::string& folder, std::string_view name) {
  if (folder.empty() || folder.back() == '/') return folder + std::string(name);
  return folder + "/" + std::string(name);
}

Drives::Drives(std::string drive_c, std::string fonts)
    : drive_c_(std::move(drive_c)), fonts_(std::move(fonts)) {
  cwd_c_ = Root('C');
  cwd_z_ = Root('Z');
}

Location Drives::Root(char drive) const {
  Location root;
  root.drive = drive;
  root.root_host = drive == 'Z' ? "/" : drive_c_;
  return root;
}

void Drives::SetCwd(const Location& location) {
  (location.drive == 'Z' ? cwd_z_ : cwd_c_) = location;
}

Location Drives::FromHost(const std::string& host) const {
  if (IsUnder(host, fonts_)) {
    Location location = Root('C');
    std::string windows = host::FindEntryIgnoringCase(drive_c_, "Windows");
    if (windows.empty()) windows = "Windows";
    location.levels.push_back({DisplayName(windows), JoinHost(drive_c_, windows)});
    location.levels.push_back({"Fonts", fonts_});
    for (const std::string& part : ComponentsBelow(host, fonts_)) {
      location.levels.push_back({DisplayName(part), JoinHost(location.Host(), part)});
    }
    return location;
  }
  const bool on_c = IsUnder(host, drive_c_);
  Location location = Root(on_c ? 'C' : 'Z');
  for (const std::string& part : ComponentsBelow(host, location.root_host)) {
    location.levels.push_back({DisplayName(part), JoinHost(location.Host(), part)});
  }
  return location;
}

bool Drives::IsMappedFonts(const Location& at, std::string_view name) const {
  return !fonts_.empty() && at.drive == 'C' && at.levels.size() == 1 &&
         EqualIgnoringCase(at.levels[0].name, "windows") && EqualIgnoringCase(name, "fonts");
}

bool Drives::Child(const Location& at, std::string_view name, Level* child) const {
  ++probes_;
  if (IsMappedFonts(at, name)) {
    *child = {"Fonts", fonts_};
    return IsHostFolder(fonts_);
  }
  const std::string host_name = HostName(name);
  if (host_name.empty()) return false;
  const std::string found = host::FindEntryIgnoringCase(at.Host(), host_name);
  if (found.empty()) return false;
  *child = {DisplayName(found), JoinHost(at.Host(), found)};
  return true;
}

Resolved::Error Drives::Start(std::string_view* path, Location* at) const {
  char drive = current_;
  const bool names_drive = path->size() >= 2 && (*path)[1] == ':' &&
                           std::isalpha(static_cast<unsigned char>((*path)[0]));
  if (names_drive) {
    drive = static_cast<char>(std::toupper(static_cast<unsigned char>((*path)[0])));
    path->remove_prefix(2);
    if (!HasDrive(drive)) return Resolved::Error::kNoDrive;
  }
  const bool absolute = !path->empty() && ((*path)[0] == '\\' || (*path)[0] == '/');
  // A host path as a Linux user types or drops it ("/media/usb/a.ttf")
  // names the host root, whichever drive is current.
  if (!names_drive && !path->empty() && (*path)[0] == '/') drive = 'Z';
  *at = absolute ? Root(drive) : Cwd(drive);
  return Resolved::Error::kNone;
}

Resolved::Error Drives::Enter(Location* at, const std::string& part, bool create_folders,
                              int* mkdir_error) const {
  if (part == ".") return Resolved::Error::kNone;
  if (part == "..") {
    if (!at->levels.empty()) at->levels.pop_back();
    return Resolved::Error::kNone;
  }
  // A folder already walked through in this process is taken as it was
  // found, without asking the disk for every line of a batch again.
  const bool mapped = IsMappedFonts(*at, part);
  const std::string key = mapped ? std::string("fonts") : HostName(part);
  std::string known;
  if (!key.empty() && host::KnownFolder(at->Host(), key, &known)) {
    at->levels.push_back(
        {mapped ? std::string("Fonts") : DisplayName(known.substr(known.rfind('/') + 1)), known});
    return Resolved::Error::kNone;
  }
  Level child;
  if (Child(*at, part, &child)) {
    if (!IsHostFolder(child.host)) return Resolved::Error::kPathNotFound;
    host::NoteFolderFound(at->Host(), key, child.host);
    at->levels.push_back(child);
    return Resolved::Error::kNone;
  }
  // A fonts folder of the desktop's that is not there (a disk not mounted)
  // is missing; nothing may take its place under drive C.
  if (mapped) return Resolved::Error::kPathNotFound;
  const std::string host_name = HostName(part);
  if (host_name.empty()) return Resolved::Error::kBadName;
  if (!create_folders) return Resolved::Error::kPathNotFound;
  const std::string host = JoinHost(at->Host(), host_name);
  host::NoteEntryChanging(host);
  if (mkdir(host.c_str(), 0777) != 0 && errno != EEXIST) {
    if (mkdir_error) *mkdir_error = errno;
    return Resolved::Error::kPathNotFound;
  }
  host::NoteEntryAdded(host);
  at->levels.push_back({part, host});
  return Resolved::Error::kNone;
}

void Drives::ResolveLeaf(const Location& at, const std::string& name, Resolved* resolved) const {
  resolved->written = name;
  Level child;
  if (Child(at, name, &child)) {
    resolved->leaf = child.name;
    resolved->host = child.host;
    resolved->exists = true;
    resolved->is_folder = IsHostFolder(child.host);
    return;
  }
  if (IsMappedFonts(at, name)) {
    resolved->error = Resolved::Error::kPathNotFound;
    return;
  }
  resolved->leaf = name;
  const std::string host_name = HostName(name);
  resolved->creatable = !host_name.empty();
  resolved->host = resolved->creatable ? JoinHost(at.Host(), host_name) : "";
}

Resolved Drives::Resolve(std::string_view path, bool create_folders, int* mkdir_error) const {
  Resolved resolved;
  Location at;
  resolved.error = Start(&path, &at);
  if (resolved.error != Resolved::Error::kNone) return resolved;
  std::vector<std::string> parts = SplitPath(path);
  if (!WindowsComponents(&parts)) {
    resolved.error = Resolved::Error::kBadName;
    return resolved;
  }
  // Windows measures the full path before it looks for any of it.
  if (!gbk::FitsWindowsPath(FullWindowsPath(at, parts))) {
    resolved.error = Resolved::Error::kTooLong;
    return resolved;
  }
  const bool names_folder = parts.empty() || parts.back() == "." || parts.back() == "..";
  const size_t walk = names_folder ? parts.size() : parts.size() - 1;
  for (size_t i = 0; i < walk; ++i) {
    resolved.error = Enter(&at, parts[i], create_folders, mkdir_error);
    if (resolved.error != Resolved::Error::kNone) return resolved;
  }
  resolved.folder = at;
  if (names_folder) {
    resolved.host = at.Host();
    resolved.exists = true;
    resolved.is_folder = true;
    return resolved;
  }
  ResolveLeaf(at, parts.back(), &resolved);
  return resolved;
}

}  // namespace glyphdesk::standin
