#include "standin/folder_entries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>

#include "host/host_path.h"
#include "standin/drives.h"

namespace glyphdesk::standin {

namespace {

/// What the listing shows of an entry: what it points at, or the link itself
/// when it points nowhere. `folder` is a descriptor of the folder `name` is
/// in, or AT_FDCWD for a full path.
bool StatAt(int folder, const char* name, const std::string& shown_name, ListingEntry* entry) {
  struct stat info;
  if (fstatat(folder, name, &info, 0) != 0 &&
      fstatat(folder, name, &info, AT_SYMLINK_NOFOLLOW) != 0) {
    return false;
  }
  entry->name = shown_name;
  entry->is_folder = S_ISDIR(info.st_mode);
  entry->size = entry->is_folder ? 0 : static_cast<uint64_t>(info.st_size);
  entry->modified = info.st_mtim;
  return true;
}

}  // namespace

bool StatEntry(const std::string& host, const std::string& shown_name, ListingEntry* entry) {
  return StatAt(AT_FDCWD, host.c_str(), shown_name, entry);
}

std::vector<FolderEntry> ReadFolder(const std::string& folder) {
  std::vector<FolderEntry> entries;
  DIR* dir = opendir(folder.c_str());
  if (!dir) return entries;
  while (const dirent* item = readdir(dir)) {
    const std::string name = item->d_name;
    if (name.empty() || name[0] == '.') continue;
    FolderEntry entry;
    entry.host_name = name;
    // Relative to the open folder: the kernel need not walk the whole path
    // again for every entry of a large folder.
    if (StatAt(dirfd(dir), name.c_str(), DisplayName(name), &entry.shown)) {
      entries.push_back(std::move(entry));
    }
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.host_name < b.host_name; });
  return entries;
}

void AddFolderToListing(const std::string& folder, ListingEntries* entries) {
  // Every name is read anyway: they serve later lookups of names in
  // another case too, and a big folder is not read again for those.
  const host::FolderReadStart start = host::BeginFolderRead(folder);
  DIR* dir = opendir(folder.c_str());
  if (!dir) return;
  std::vector<std::string> names;
  ListingEntry entry;
  while (const dirent* item = readdir(dir)) {
    const char* name = item->d_name;
    if (start.valid) names.emplace_back(name);
    if (name[0] == '\0' || name[0] == '.') continue;
    if (StatAt(dirfd(dir), name, DisplayName(name), &entry)) entries->Add(entry);
  }
  closedir(dir);
  host::NoteFolderRead(folder, start, names);
}

}  // namespace glyphdesk::standin
