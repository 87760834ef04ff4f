// Files a batch appends to line after line ("echo x>>log"), kept open for the
// rest of the batch, so that each line does not look the name up and open
// the file again. A kept file is taken only while its name still holds that
// very file: one removed, replaced or turned into a link is looked up and
// opened again as any other target is.
#pragma once

#include <sys/types.h>

#include <map>
#include <string>

namespace glyphdesk::standin {

class KeptAppends {
 public:
  KeptAppends() = default;
  ~KeptAppends();
  KeptAppends(KeptAppends&& other) noexcept;
  KeptAppends& operator=(KeptAppends&& other) noexcept;
  KeptAppends(const KeptAppends&) = delete;
  KeptAppends& operator=(const KeptAppends&) = delete;

  /// The open file that `written` named from the folder `folder` when it was
  /// kept, as long as its host path still holds that regular file; else -1.
  int Find(const std::string& folder, const std::string& written) const;
  /// Keeps `fd`, open for appending on `host`, which `written` named from
  /// `folder` exactly (as spelled on disk): true when it is a regular file,
  /// and the fd is closed here from now on; else false, and it stays the
  /// caller's.
  bool Keep(const std::string& folder, const std::string& written, const std::string& host, int fd);

 private:
  struct Kept {
    std::string host;
    int fd;
    dev_t device;
    ino_t inode;
  };
  void CloseAll();

  std::map<std::string, Kept> kept_;  // by folder and name as written
};

}  // namespace glyphdesk::standin
