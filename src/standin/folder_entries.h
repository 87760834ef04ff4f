// The entries of a host folder as a listing or a copy sees them.
#pragma once

#include <string>
#include <vector>

#include "standin/listing.h"

namespace glyphdesk::standin {

struct FolderEntry {
  std::string host_name;
  ListingEntry shown;
};

/// The entries of `folder`, without "." and "..", and without the names that
/// begin with "." (hidden files). Symbolic links count as what they point at.
std::vector<FolderEntry> ReadFolder(const std::string& folder);

/// Adds the entries of `folder` that ReadFolder gives to `entries`, in the
/// order the folder hands them out: one pass over the folder, and nothing
/// kept of an entry but what the listing shows.
void AddFolderToListing(const std::string& folder, ListingEntries* entries);

/// The listing entry of one host path under the name `shown_name`.
bool StatEntry(const std::string& host, const std::string& shown_name, ListingEntry* entry);

}  // namespace glyphdesk::standin
