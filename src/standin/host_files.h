// File operations on host paths for the commands that change the disk. Each
// returns 0 or the errno of the failure.
#pragma once

#include <string>
#include <vector>

namespace glyphdesk::standin {

/// Copies the regular file `from` to `to`, replacing `to`, and gives the copy
/// the mode and the access and modification times of `from`. The data goes
/// into a work file beside `to` first, so `to` is either the old file or the
/// whole copy; a run killed half way leaves no work file that outlives it
/// (an unnamed one where the system has them, else a hidden one that the
/// next copy into the folder clears).
int CopyFileKeepingTime(const std::string& from, const std::string& to);

/// Appends the files `from` to one another into `to` (replaced), as a copy
/// onto one file does.
int ConcatenateFiles(const std::vector<std::string>& from, const std::string& to);

/// Moves a file or a folder, replacing a file at `to`. Across file systems
/// the entry is copied (times kept) and then removed; when the copy fails,
/// the source stays where it was. A file's copy takes the name `to` only once
/// it is whole and never replaces an entry that arrived under that name
/// during the copy (EEXIST); a source that could not be removed afterwards
/// refuses the move before anything is copied.
int MoveEntry(const std::string& from, const std::string& to);

/// Renames `from` to `to` only when no entry has the name `to`: the check
/// and the rename are one step (renameat2 with RENAME_NOREPLACE, or, where
/// the file system has no such rename, a new hard link and the old name
/// removed). EEXIST when `to` is taken.
int RenameNoReplace(const std::string& from, const std::string& to);

/// Removes a folder with everything in it, going on past what cannot be
/// removed, and gives the first error. Symbolic links are removed, never
/// followed; a folder inside that is a mount of its own (another file system,
/// a bind mount) is not gone into and stays, with EBUSY, and so do the
/// folders above it.
int RemoveTree(const std::string& folder);

/// The bytes of the file `host`; false when it cannot be read.
bool ReadWholeFile(const std::string& host, std::string* bytes);

/// Puts `bytes` in the place of the file `host` in one step: they are
/// written whole into the work file `host`.part beside it and flushed to the
/// disk, and only then does it take the name, so that `host` is the old file
/// or the new one whenever the run ends. 0, or the errno of the failure (the
/// disk full, say), after which `host` is as it was and no work file stays.
int ReplaceWholeFile(const std::string& host, const std::string& bytes);

/// `host` is a file with the read-only attribute: a regular file its owner
/// may not write (the mode stands for the attribute, as under Wine).
/// Windows refuses to delete or replace such a file.
bool IsReadOnly(const std::string& host);

/// Gives the file `host` the read-only attribute or takes it away: the
/// owner's write permission goes or comes. 0 or the errno.
int SetReadOnly(const std::string& host, bool read_only);

/// `host` is a folder, or a link to one.
bool IsHostFolder(const std::string& host);

/// The last component of a host path.
std::string BaseName(const std::string& host);

/// `a` and `b` are the same file (device and inode).
bool SameFile(const std::string& a, const std::string& b);

}  // namespace glyphdesk::standin
