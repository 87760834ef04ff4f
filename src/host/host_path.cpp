#include "host/host_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace glyphdesk::host {

namespace {

bool EqualIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

std::string FoldedAscii(std::string_view name) {
  std::string folded(name);
  for (char& c : folded) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return folded;
}

/// The names of one folder by their folded form, each list in name order,
/// as the folder was when its times were `stamp`'s.
struct FolderIndex {
  struct stat stamp = {};
  /// The folder changed in the clock tick the index was read in: a later
  /// change in that tick would leave its times as they are, so the index
  /// is not trusted past the lookup it was read for.
  bool racy = false;
  std::unordered_map<std::string, std::vector<std::string>> names;
};

bool SameTimes(const struct stat& a, const struct stat& b) {
  return a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec &&
         a.st_ctim.tv_sec == b.st_ctim.tv_sec && a.st_ctim.tv_nsec == b.st_ctim.tv_nsec;
}

/// A folder by device and inode, however its path is spelled.
struct FolderKey {
  dev_t device;
  ino_t inode;
  bool operator==(const FolderKey&) const = default;
};

struct FolderKeyHash {
  size_t operator()(const FolderKey& key) const {
    return std::hash<uint64_t>()(static_cast<uint64_t>(key.inode) * 1000003u ^
                                 static_cast<uint64_t>(key.device));
  }
};

bool g_keep_indexes = false;
size_t g_folder_reads = 0;

std::unordered_map<FolderKey, FolderIndex, FolderKeyHash>& Indexes() {
  static auto* indexes = new std::unordered_map<FolderKey, FolderIndex, FolderKeyHash>();
  return *indexes;
}

/// Reads the names of the folder `base` into `index`; false when it cannot
/// be read.
bool ReadIndex(const std::string& base, FolderIndex* index) {
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return false;
  ++g_folder_reads;
  index->names.clear();
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    index->names[FoldedAscii(name)].emplace_back(name);
  }
  closedir(dir);
  for (auto& [folded, names] : index->names) std::sort(names.begin(), names.end());
  return true;
}

/// The index of the folder `base`, read again when the folder has changed;
/// nullptr when it cannot be read.
/// `time` lies in or after the clock tick `read_at`, or, on a file system
/// that keeps whole seconds (nothing below the second), within two seconds
/// of it.
bool NotBefore(const struct timespec& time, const struct timespec& read_at) {
  const time_t seconds = time.tv_sec + (time.tv_nsec == 0 ? 2 : 0);
  return seconds > read_at.tv_sec || (seconds == read_at.tv_sec && time.tv_nsec >= read_at.tv_nsec);
}

/// Now, on the clock that file times are taken from.
struct timespec FileClock() {
  struct timespec now = {};
#ifdef CLOCK_REALTIME_COARSE
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
  clock_gettime(CLOCK_REALTIME, &now);
#endif
  return now;
}

const FolderIndex* CurrentIndex(const std::string& base) {
  struct stat now;
  if (stat(base.c_str(), &now) != 0 || !S_ISDIR(now.st_mode)) return nullptr;
  const FolderKey key{now.st_dev, now.st_ino};
  const auto found = Indexes().find(key);
  if (found != Indexes().end() && !found->second.racy && SameTimes(found->second.stamp, now)) {
    return &found->second;
  }
  const struct timespec read_at = FileClock();
  FolderIndex index;
  index.stamp = now;
  index.racy = NotBefore(now.st_mtim, read_at) || NotBefore(now.st_ctim, read_at);
  if (!ReadIndex(base, &index)) return nullptr;
  return &(Indexes()[key] = std::move(index));
}

/// The index of the folder that holds `path`, with `*name` the entry's name;
/// its times are taken again, as the change it is told of is this process's
/// own. nullptr when the folder has no index.
FolderIndex* IndexOfEntry(const std::string& path, std::string* name) {
  if (!g_keep_indexes) return nullptr;
  const size_t slash = path.rfind('/');
  const std::string folder =
      slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
  *name = path.substr(slash == std::string::npos ? 0 : slash + 1);
  struct stat now;
  if (stat(folder.c_str(), &now) != 0) return nullptr;
  const auto found = Indexes().find(FolderKey{now.st_dev, now.st_ino});
  if (found == Indexes().end()) return nullptr;
  found->second.stamp = now;
  return &found->second;
}

/// Every entry of `base` equal to `name` with letters folded, read from the
/// folder itself.
std::vector<std::string> ReadEntriesIgnoringCase(const std::string& base, std::string_view name) {
  std::vector<std::string> found;
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return found;
  ++g_folder_reads;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (EqualIgnoringAsciiCase(candidate, name)) found.emplace_back(candidate);
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

}  // namespace

void KeepFolderIndexes(bool keep) {
  g_keep_indexes = keep;
  if (!keep) ForgetFolderIndexes();
}

size_t FolderReads() {
  return g_folder_reads;
}

void NoteEntryAdded(const std::string& path) {
  std::string name;
  FolderIndex* index = IndexOfEntry(path, &name);
  if (!index) return;
  std::vector<std::string>& names = index->names[FoldedAscii(name)];
  const auto at = std::lower_bound(names.begin(), names.end(), name);
  if (at == names.end() || *at != name) names.insert(at, name);
}

void WaitForQuietFolder(const std::string& folder) {
  for (;;) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) return;
    const struct timespec now = FileClock();
    if (!NotBefore(info.st_mtim, now) && !NotBefore(info.st_ctim, now)) return;
    const struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
}

void ForgetFolderIndexes() {
  Indexes().clear();
}

void NoteEntryRemoved(const std::string& path) {
  std::string name;
  FolderIndex* index = IndexOfEntry(path, &name);
  if (!index) return;
  const auto list = index->names.find(FoldedAscii(name));
  if (list == index->names.end()) return;
  std::erase(list->second, name);
  if (list->second.empty()) index->names.erase(list);
}

std::string FindEntryIgnoringCase(const std::string& folder, std::string_view name) {
  const std::string base = folder.empty() ? "." : folder;
  if (Exists(base + "/" + std::string(name))) return std::string(name);
  const std::vector<std::string> found = FindEntriesIgnoringCase(folder, name);
  return found.empty() ? "" : found.front();
}

std::vector<std::string> FindEntriesIgnoringCase(const std::string& folder, std::string_view name) {
  const std::string base = folder.empty() ? "." : folder;
  if (!g_keep_indexes) return ReadEntriesIgnoringCase(base, name);
  const FolderIndex* index = CurrentIndex(base);
  if (!index) return {};
  const auto list = index->names.find(FoldedAscii(name));
  return list == index->names.end() ? std::vector<std::string>{} : list->second;
}

ResolvedPath ResolveHostPath(std::string_view path) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : path) {
    if (c == '/' || c == '\\') {
      parts.push_back(part);
      part.clear();
    } else {
      part += c;
    }
  }
  parts.push_back(part);

  ResolvedPath resolved;
  std::string folder;  // "" is the current directory
  size_t first = 0;
  if (!path.empty() && (path[0] == '/' || path[0] == '\\')) {
    folder = "/";
    first = 1;
  }
  for (size_t i = first; i < parts.size(); ++i) {
    const std::string& name = parts[i];
    const bool last = i + 1 == parts.size();
    if (name.empty() && !last) continue;
    const std::string folder_prefix =
        folder.empty() ? "" : (folder == "/" ? std::string("/") : folder + "/");
    if (last) {
      resolved.folder_exists = folder.empty() || IsFolder(folder);
      const std::string found = resolved.folder_exists ? FindEntryIgnoringCase(folder, name) : "";
      resolved.exists = !found.empty() && !name.empty();
      resolved.host = folder_prefix + (resolved.exists ? found : name);
      break;
    }
    if (name == "." || name == "..") {
      folder = folder_prefix + name;
      continue;
    }
    const std::string found = FindEntryIgnoringCase(folder == "/" ? "/" : folder, name);
    folder = folder_prefix + (found.empty() ? name : found);
  }
  return resolved;
}

}  // namespace glyphdesk::host
