#include "host/host_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "host/case_fold.h"
#include "host/file_clock.h"
#include "host/host_path_saved.h"

namespace glyphdesk::host {

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && FoldedName(a) == FoldedName(b);
}

bool Exists(const std::string& path) {
  struct stat info;
  return lstat(path.c_str(), &info) == 0;
}

/// What this process knows of one folder's names: a sorted list, read from
/// the folder or saved by an earlier process, and the names it has changed
/// since, which stand in for the list's.
struct FolderIndex {
  std::string path;  ///< as it was first looked up
  struct stat stamp = {};
  /// The folder changed in the clock tick the index was read in, and not
  /// by this process: a later change in that tick would leave its times as
  /// they are, so the index is not trusted past the lookup it was read for.
  bool racy = false;
  /// Read afresh, or changed by this process: worth saving.
  bool changed = false;
  NameList base;
  /// Every name of a folded form this process changed, in name order.
  std::unordered_map<std::string, std::vector<std::string>> overlay;

  std::vector<std::string> Find(const std::string& folded) const {
    const auto found = overlay.find(folded);
    return found == overlay.end() ? base.Find(folded) : found->second;
  }
  /// The names whose folded form begins with `folded_prefix`, in the
  /// list's order.
  std::vector<std::string> FindStartingWith(std::string_view folded_prefix) const {
    std::vector<std::pair<std::string, std::string>> found;  // folded, name
    for (std::string& name : base.FindStartingWith(folded_prefix)) {
      std::string folded = FoldedName(name);
      if (!overlay.contains(folded)) found.emplace_back(std::move(folded), std::move(name));
    }
    for (const auto& [folded, names] : overlay) {
      if (folded.compare(0, folded_prefix.size(), folded_prefix) != 0) continue;
      for (const std::string& name : names) found.emplace_back(folded, name);
    }
    std::sort(found.begin(), found.end());
    std::vector<std::string> names;
    names.reserve(found.size());
    for (auto& [folded, name] : found) names.push_back(std::move(name));
    return names;
  }
  /// The names of `folded`, to be changed.
  std::vector<std::string>& Changing(const std::string& folded) {
    const auto [at, added] = overlay.try_emplace(folded);
    if (added) at->second = base.Find(folded);
    changed = true;
    return at->second;
  }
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
/// Where indexes of big folders are saved between processes; "" for nowhere.
std::string g_saved_in;
size_t g_folder_reads = 0;
/// A folder with fewer names is read again rather than saved.
constexpr size_t kSavedFrom = 1024;
/// Saved indexes kept at most; the oldest go first.
constexpr size_t kSavedKept = 32;

/// The folders of KnownFolder, by their folder, "/" and folded name.
std::unordered_map<std::string, std::string>& KnownFolders() {
  static auto* known = new std::unordered_map<std::string, std::string>();
  return *known;
}

std::string KnownFolderKey(const std::string& parent, std::string_view name) {
  return parent + "/" + FoldedName(name);
}

std::unordered_map<FolderKey, FolderIndex, FolderKeyHash>& Indexes() {
  static auto* indexes = new std::unordered_map<FolderKey, FolderIndex, FolderKeyHash>();
  return *indexes;
}

/// The times each folder had right after this process's last change to it,
/// whether or not an index of it is held.
std::unordered_map<FolderKey, struct stat, FolderKeyHash>& OwnChanges() {
  static auto* own = new std::unordered_map<FolderKey, struct stat, FolderKeyHash>();
  return *own;
}

/// Whether a read of the folder that `now` describes may miss a change made
/// after it in the same clock tick, one its times would not show. Not when
/// the folder's times are still the ones this process's own last change to
/// it left: a change by another program later in that tick goes unseen in
/// any case, as it does by an index held through that change (see
/// KeepFolderIndexes), and one in a later tick moves the times. A batch
/// that moves many files out of a folder and looks in it between the moves
/// thus reads it once, not at every look.
bool ReadMayMissChange(const FolderKey& key, const struct stat& now) {
  if (!ChangedThisTick(now)) return false;
  const auto own = OwnChanges().find(key);
  return own == OwnChanges().end() || !SameTimes(own->second, now);
}

std::string SavedFile(const FolderKey& key) {
  return g_saved_in + "/" + std::to_string(static_cast<uint64_t>(key.device)) + "-" +
         std::to_string(static_cast<uint64_t>(key.inode));
}

/// `names` (a folder's, in any order) as the sorted list of `index`.
void SetNames(std::vector<std::pair<std::string, std::string>> read, FolderIndex* index) {
  std::sort(read.begin(), read.end());
  NameList::Entries entries;
  entries.reserve(read.size());
  for (const auto& [folded, name] : read) entries.push_back(name);
  index->base = NameList::Make(index->stamp, entries);
  index->overlay.clear();
  index->changed = true;
}

/// Reads the names of the folder `base` into `index`; false when it cannot
/// be read.
bool ReadIndex(const std::string& base, FolderIndex* index) {
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return false;
  ++g_folder_reads;
  std::vector<std::pair<std::string, std::string>> read;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    read.emplace_back(FoldedName(name), name);
  }
  closedir(dir);
  SetNames(std::move(read), index);
  return true;
}

/// The folder that holds the entry `path`.
std::string FolderOfEntry(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? "." : (slash == 0 ? "/" : path.substr(0, slash));
}

/// The index an earlier process saved for the folder `base` that `now`
/// describes, taken up when it is whole and the folder is as it was saved.
const FolderIndex* TakeSaved(const std::string& base, const struct stat& now) {
  if (g_saved_in.empty()) return nullptr;
  const FolderKey key{now.st_dev, now.st_ino};
  std::optional<NameList> saved = NameList::Load(SavedFile(key), now);
  if (!saved) return nullptr;
  FolderIndex index;
  index.path = base;
  index.stamp = now;
  index.base = std::move(*saved);
  return &(Indexes()[key] = std::move(index));
}

/// The index of the folder `base`: the one this process holds while the
/// folder is unchanged, else the one an earlier process saved for the folder
/// as it is now, else one read afresh. nullptr when the folder cannot be
/// read.
const FolderIndex* CurrentIndex(const std::string& base) {
  struct stat now;
  if (stat(base.c_str(), &now) != 0 || !S_ISDIR(now.st_mode)) return nullptr;
  const FolderKey key{now.st_dev, now.st_ino};
  const auto found = Indexes().find(key);
  if (found != Indexes().end() && !found->second.racy && SameTimes(found->second.stamp, now)) {
    return &found->second;
  }
  if (found == Indexes().end()) {
    if (const FolderIndex* saved = TakeSaved(base, now)) return saved;
  }
  FolderIndex index;
  index.path = base;
  index.stamp = now;
  index.racy = ReadMayMissChange(key, now);
  if (!ReadIndex(base, &index)) return nullptr;
  return &(Indexes()[key] = std::move(index));
}

/// The index of the folder that holds `path`, with `*name` the entry's name;
/// its times are taken again, as the change it is told of is this process's
/// own, and noted as such. nullptr when the folder has no index.
FolderIndex* IndexOfEntry(const std::string& path, std::string* name) {
  if (!g_keep_indexes) return nullptr;
  const std::string folder = FolderOfEntry(path);
  *name = path.substr(path.rfind('/') + 1);
  struct stat now;
  if (stat(folder.c_str(), &now) != 0) return nullptr;
  const FolderKey key{now.st_dev, now.st_ino};
  OwnChanges()[key] = now;
  const auto found = Indexes().find(key);
  if (found == Indexes().end()) return nullptr;
  found->second.stamp = now;
  return &found->second;
}

/// The whole list of `index`, its changes merged in, at its stamp.
NameList Merged(const FolderIndex& index) {
  std::vector<std::string_view> keys;
  for (const auto& [folded, names] : index.overlay) keys.push_back(folded);
  std::sort(keys.begin(), keys.end());
  NameList::Entries entries;
  entries.reserve(index.base.size() + keys.size());
  size_t next = 0;
  const auto add_changed = [&](std::string_view folded) {
    for (const std::string& name : index.overlay.find(std::string(folded))->second) {
      entries.push_back(name);
    }
  };
  for (size_t i = 0; i < index.base.size(); ++i) {
    const std::string_view name = index.base.At(i);
    while (next < keys.size() && CompareFolded(name, keys[next]) > 0) add_changed(keys[next++]);
    if (next < keys.size() && CompareFolded(name, keys[next]) == 0) continue;  // changed here
    entries.push_back(name);
  }
  while (next < keys.size()) add_changed(keys[next++]);
  return NameList::Make(index.stamp, entries);
}

/// Removes the oldest saved indexes beyond the number kept.
void PruneSaved() {
  DIR* dir = opendir(g_saved_in.c_str());
  if (!dir) return;
  std::vector<std::pair<time_t, std::string>> saved;
  while (const dirent* entry = readdir(dir)) {
    struct stat info;
    if (entry->d_name[0] == '.' || fstatat(dirfd(dir), entry->d_name, &info, 0) != 0) continue;
    saved.emplace_back(info.st_mtim.tv_sec, entry->d_name);
  }
  if (saved.size() > kSavedKept) {
    std::sort(saved.begin(), saved.end());
    for (size_t i = 0; i + kSavedKept < saved.size(); ++i) {
      unlinkat(dirfd(dir), saved[i].second.c_str(), 0);
    }
  }
  closedir(dir);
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
    if (EqualIgnoringCase(candidate, name)) found.emplace_back(candidate);
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
}

/// The known folder that the entry `path` would shadow, if any, is dropped.
void ForgetKnownName(const std::string& path) {
  if (KnownFolders().empty()) return;
  const size_t slash = path.rfind('/');
  KnownFolders().erase(KnownFolderKey(FolderOfEntry(path), path.substr(slash + 1)));
}

/// The entry `path` is to change: a folder or a link may stand for any
/// known folder below it, so all are dropped; a file can only shadow the one
/// name it has.
void ForgetKnownFoldersAt(const std::string& path) {
  if (KnownFolders().empty()) return;
  struct stat info;
  if (lstat(path.c_str(), &info) == 0 && (S_ISDIR(info.st_mode) || S_ISLNK(info.st_mode))) {
    KnownFolders().clear();
    return;
  }
  ForgetKnownName(path);
}

}  // namespace

bool KnownFolder(const std::string& parent, std::string_view name, std::string* found) {
  if (!g_keep_indexes) return false;
  const auto at = KnownFolders().find(KnownFolderKey(parent, name));
  if (at == KnownFolders().end()) return false;
  *found = at->second;
  return true;
}

void NoteFolderFound(const std::string& parent, std::string_view name, const std::string& found) {
  if (g_keep_indexes) KnownFolders()[KnownFolderKey(parent, name)] = found;
}

void KeepFolderIndexes(bool keep, const std::string& saved_in) {
  g_keep_indexes = keep;
  g_saved_in = keep ? saved_in : "";
  if (!keep) ForgetFolderIndexes();
}

void SaveFolderIndexes() {
  if (g_saved_in.empty()) return;
  bool made_folder = false;
  for (const auto& [key, index] : Indexes()) {
    if (!index.changed || index.racy) continue;
    // Changed since by another process, or by this one without a word:
    // what was saved for the folder is of no use either.
    struct stat now;
    if (stat(index.path.c_str(), &now) != 0 || now.st_dev != key.device ||
        now.st_ino != key.inode || !SameTimes(now, index.stamp)) {
      unlink(SavedFile(key).c_str());
      continue;
    }
    const NameList merged = Merged(index);
    if (merged.size() < kSavedFrom) {
      unlink(SavedFile(key).c_str());
      continue;
    }
    if (!made_folder) {
      mkdir(g_saved_in.c_str(), 0700);
      made_folder = true;
    }
    merged.Save(SavedFile(key));
  }
  if (made_folder) PruneSaved();
}

/// An index of the folder that `now` describes is at hand as the folder is
/// now: held by this process, or saved by an earlier one.
bool IndexAtHand(const struct stat& now) {
  const FolderKey key{now.st_dev, now.st_ino};
  const auto found = Indexes().find(key);
  if (found != Indexes().end()) return !found->second.racy && SameTimes(found->second.stamp, now);
  return !g_saved_in.empty() && NameList::IsSavedFor(SavedFile(key), now);
}

FolderReadStart BeginFolderRead(const std::string& folder) {
  FolderReadStart start;
  start.valid =
      g_keep_indexes && stat(folder.c_str(), &start.stamp) == 0 && S_ISDIR(start.stamp.st_mode);
  // A folder listed again as it was needs no index made from it again, nor
  // saved again.
  if (start.valid && IndexAtHand(start.stamp)) start.valid = false;
  start.at = FileClock();
  return start;
}

void NoteFolderRead(const std::string& folder, const FolderReadStart& start,
                    const std::vector<std::string>& names) {
  if (!start.valid || !g_keep_indexes) return;
  if (NotBefore(start.stamp.st_mtim, start.at) || NotBefore(start.stamp.st_ctim, start.at)) return;
  struct stat now;
  if (stat(folder.c_str(), &now) != 0 || now.st_dev != start.stamp.st_dev ||
      now.st_ino != start.stamp.st_ino || !SameTimes(now, start.stamp)) {
    return;  // changed while it was read
  }
  FolderIndex index;
  index.path = folder;
  index.stamp = now;
  std::vector<std::pair<std::string, std::string>> read;
  read.reserve(names.size());
  for (const std::string& name : names) {
    if (name != "." && name != "..") read.emplace_back(FoldedName(name), name);
  }
  SetNames(std::move(read), &index);
  Indexes()[FolderKey{now.st_dev, now.st_ino}] = std::move(index);
}

size_t FolderReads() {
  return g_folder_reads;
}

void NoteEntryChanging(const std::string& path) {
  ForgetKnownFoldersAt(path);
  if (!g_keep_indexes) return;
  const std::string folder = FolderOfEntry(path);
  struct stat now;
  if (stat(folder.c_str(), &now) != 0 || !S_ISDIR(now.st_mode)) return;
  const auto found = Indexes().find(FolderKey{now.st_dev, now.st_ino});
  if (found != Indexes().end()) {
    if (SameTimes(found->second.stamp, now)) return;
    // Changed by another program since: the change to come must not give
    // the index the folder's new times, as though it knew that change.
    Indexes().erase(found);
  }
  TakeSaved(folder, now);
}

void NoteEntryAdded(const std::string& path) {
  // A new entry hides no folder but one of its own name; an entry renamed or
  // removed was told of by NoteEntryChanging first.
  ForgetKnownName(path);
  std::string name;
  FolderIndex* index = IndexOfEntry(path, &name);
  if (!index) return;
  std::vector<std::string>& names = index->Changing(FoldedName(name));
  const auto at = std::lower_bound(names.begin(), names.end(), name);
  if (at == names.end() || *at != name) names.insert(at, name);
}

void ForgetFolderIndexes() {
  Indexes().clear();
  OwnChanges().clear();
  KnownFolders().clear();
}

void NoteEntryRemoved(const std::string& path) {
  ForgetKnownName(path);
  std::string name;
  FolderIndex* index = IndexOfEntry(path, &name);
  if (!index) return;
  std::erase(index->Changing(FoldedName(name)), name);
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
  return index->Find(FoldedName(name));
}

std::vector<std::string> FindEntriesStartingWith(const std::string& folder,
                                                 std::string_view folded_prefix) {
  const std::string base = folder.empty() ? "." : folder;
  if (g_keep_indexes) {
    const FolderIndex* index = CurrentIndex(base);
    return index ? index->FindStartingWith(folded_prefix) : std::vector<std::string>();
  }
  std::vector<std::pair<std::string, std::string>> found;  // folded, name
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return {};
  ++g_folder_reads;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view name = entry->d_name;
    if (name == "." || name == "..") continue;
    std::string folded = FoldedName(name);
    if (folded.compare(0, folded_prefix.size(), folded_prefix) == 0) {
      found.emplace_back(std::move(folded), name);
    }
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  std::vector<std::string> names;
  for (auto& [folded, name] : found) names.push_back(std::move(name));
  return names;
}

}  // namespace glyphdesk::host
