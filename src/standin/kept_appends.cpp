#include "standin/kept_appends.h"

#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace glyphdesk::standin {

namespace {

std::string KeyOf(const std::string& folder, const std::string& written) {
  return folder + '\0' + written;
}

}  // namespace

KeptAppends::~KeptAppends() {
  CloseAll();
}

KeptAppends::KeptAppends(KeptAppends&& other) noexcept : kept_(std::move(other.kept_)) {
  other.kept_.clear();
}

KeptAppends& KeptAppends::operator=(KeptAppends&& other) noexcept {
  if (this != &other) {
    CloseAll();
    kept_ = std::move(other.kept_);
    other.kept_.clear();
  }
  return *this;
}

void KeptAppends::CloseAll() {
  for (const auto& [key, kept] : kept_) close(kept.fd);
  kept_.clear();
}

int KeptAppends::Find(const std::string& folder, const std::string& written) const {
  const auto found = kept_.find(KeyOf(folder, written));
  if (found == kept_.end()) return -1;
  const Kept& kept = found->second;
  struct stat now;
  if (lstat(kept.host.c_str(), &now) != 0 || !S_ISREG(now.st_mode) || now.st_dev != kept.device ||
      now.st_ino != kept.inode) {
    return -1;
  }
  return kept.fd;
}

bool KeptAppends::Keep(const std::string& folder, const std::string& written,
                       const std::string& host, int fd) {
  struct stat opened;
  if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) return false;
  const std::string key = KeyOf(folder, written);
  if (const auto old = kept_.find(key); old != kept_.end()) {
    close(old->second.fd);
    kept_.erase(old);
  }
  kept_.emplace(key, Kept{host, fd, opened.st_dev, opened.st_ino});
  return true;
}

}  // namespace glyphdesk::standin
