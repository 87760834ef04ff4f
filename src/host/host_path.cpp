#include "host/host_path.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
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

}  // namespace

std::string FindEntryIgnoringCase(const std::string& folder, std::string_view name) {
  const std::string base = folder.empty() ? "." : folder;
  if (Exists(base + "/" + std::string(name))) return std::string(name);
  const std::vector<std::string> found = FindEntriesIgnoringCase(folder, name);
  return found.empty() ? "" : found.front();
}

std::vector<std::string> FindEntriesIgnoringCase(const std::string& folder, std::string_view name) {
  const std::string base = folder.empty() ? "." : folder;
  std::vector<std::string> found;
  DIR* dir = opendir(base.c_str());
  if (dir == nullptr) return found;
  while (const dirent* entry = readdir(dir)) {
    const std::string_view candidate = entry->d_name;
    if (candidate == "." || candidate == "..") continue;
    if (EqualIgnoringAsciiCase(candidate, name)) found.emplace_back(candidate);
  }
  closedir(dir);
  std::sort(found.begin(), found.end());
  return found;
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
