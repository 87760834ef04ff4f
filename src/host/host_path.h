// Windows-style names on the host file system: components are matched without
// regard to letter case, as Windows folds it (host/case_fold.h).
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <cstddef>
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
/// name order) that equals it with letter case folded.
ResolvedPath ResolveHostPath(std::string_view path);

/// The entry of `folder` that equals `name` with letter case folded: `name`
/// itself when it exists, else the first such entry in name order, else "".
/// The exact name costs one probe; the others come from an index of the
/// folder where indexes are kept (see KeepFolderIndexes).
std::string FindEntryIgnoringCase(const std::string& folder, std::string_view name);

/// Every entry of `folder` that equals `name` with letter case folded, in
/// name order (`name` itself among them when it exists).
std::vector<std::string> FindEntriesIgnoringCase(const std::string& folder, std::string_view name);

/// Every entry of `folder` whose name with letter case folded begins with
/// `folded_prefix` (small letters), in name order: from the folder's index
/// where indexes are kept, so that a big folder is not read for a few names.
std::vector<std::string> FindEntriesStartingWith(const std::string& folder,
                                                 std::string_view folded_prefix);

/// From now on, keeps an index of each folder read for a name, by letter case
/// folded, and reads a folder again only when it has changed: when its
/// modification or change time is no longer the one the index was made at,
/// or was in the clock tick of the reading (a change later in that tick
/// would not move them) and not the one this process's own last change to
/// the folder left.
/// For a short-lived process that changes folders itself only through calls
/// that tell the index (NoteEntryAdded, NoteEntryRemoved), such as the
/// stand-in interpreter; other processes read the folder every time.
/// With `saved_in`, the indexes of big folders are saved there by
/// SaveFolderIndexes, and a later process takes a saved index instead of
/// reading the folder as long as the folder's times are the ones saved. (A
/// change by another program in the very clock tick of this process's own
/// last change to the folder is not seen until the folder changes again.)
void KeepFolderIndexes(bool keep = true, const std::string& saved_in = "");
/// Saves the indexes that this process read or changed, of folders that
/// have not changed since in any way it was not told of.
void SaveFolderIndexes();

/// This process is about to make, name or remove the entry `path`. An index
/// held for its folder that the folder no longer matches is dropped, and one
/// that an earlier process saved for the folder as it is now is taken up, so
/// that the change is told to it rather than making it stale.
void NoteEntryChanging(const std::string& path);
/// This process made the entry `path` (or gave it its name), or removed it:
/// the index of its folder, when there is one, follows.
void NoteEntryAdded(const std::string& path);
void NoteEntryRemoved(const std::string& path);
/// This process changed folders in ways it does not tell one by one (a tree
/// removed or copied): every index is read again when next needed.
void ForgetFolderIndexes();

/// Folders this process found on its way down paths, by the folder they lie
/// in and their name with letter case folded, kept only while indexes are
/// kept (see KeepFolderIndexes) and only in memory. Such a folder is taken
/// without asking the disk again until this process tells of a change that
/// may touch it: any change to a folder or a link drops them all, a change
/// to a file drops the one name it could shadow.
/// `*found` gets the host path of the folder `name` in `parent`.
bool KnownFolder(const std::string& parent, std::string_view name, std::string* found);
/// The folder `name` in `parent` exists at the host path `found`.
void NoteFolderFound(const std::string& parent, std::string_view name, const std::string& found);

/// The state of a folder as a whole read of its names begins; `valid` when
/// the names are wanted as its index (none is at hand for the folder as it
/// is now, held by this process or saved by an earlier one).
struct FolderReadStart {
  bool valid = false;
  struct stat stamp = {};
  struct timespec at = {};
};
FolderReadStart BeginFolderRead(const std::string& folder);
/// This process read every name of `folder` for another purpose (a listing)
/// from `start` on: the names serve as the folder's index, and are saved as
/// one read for a lookup is, unless the folder changed meanwhile or in the
/// clock tick the reading began.
void NoteFolderRead(const std::string& folder, const FolderReadStart& start,
                    const std::vector<std::string>& names);

/// How many times this process has read a folder for names in another case.
size_t FolderReads();

}  // namespace glyphdesk::host
