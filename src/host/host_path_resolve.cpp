#include <sys/stat.h>

#include <string>
#include <vector>

#include "host/host_path.h"

namespace glyphdesk::host {

namespace {

bool IsFolder(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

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
