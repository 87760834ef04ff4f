// Windows-style names on the host file system: components are matched without
// regard to ASCII letter case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk::host {

struct ResolvedPath {
  /// The host path: existing components in their own case, the rest as given.
  std::string host;
  /// The folder the last component lies in exists.
  bool folder_exists = false;
  /// The last component exists (file or folder).
  bool exists = false;
};

/// Resolves a relative or absolute UTF-8 path whose separators are "/" or
/// "\". An exact match of a component wins; otherwise the first entry (in
/// name order) that equals it with ASCII letters folded.
ResolvedPath ResolveHostPath(std::string_view path);

/// The entry of `folder` that equals `name` with ASCII letters folded: `name`
/// itself when it exists, else the first such entry in name order, else "".
std::string FindEntryIgnoringCase(const std::string& folder, std::string_view name);

/// Every entry of `folder` that equals `name` with ASCII letters folded, in
/// name order (`name` itself among them when it exists).
std::vector<std::string> FindEntriesIgnoringCase(const std::string& folder, std::string_view name);

}  // namespace glyphdesk::host
