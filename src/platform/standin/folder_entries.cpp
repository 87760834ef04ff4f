#include "platform/standin/folder_entries.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>

#include "platform/standin/drives.h"

namespace glyphdesk::standin {

bool StatEntry(const std::string& host, const std::string& shown_name, ListingEntry* entry) {
  struct stat info;
  if (stat(host.c_str(), &info) != 0 && lstat(host.c_str(), &info) != 0) return false;
  entry->name = shown_name;
  entry->is_folder = S_ISDIR(info.st_mode);
  entry->size = entry->is_folder ? 0 : static_cast<uint64_t>(info.st_size);
  entry->modified = info.st_mtim;
  return true;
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
    if (StatEntry(JoinHost(folder, name), DisplayName(name), &entry.shown)) {
      entries.push_back(entry);
    }
  }
  closedir(dir);
  std::sort(entries.begin(), entries.end(),
            [](const FolderEntry& a, const FolderEntry& b) { return a.host_name < b.host_name; });
  return entries;
}

}  // namespace glyphdesk::standin
