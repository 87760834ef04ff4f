#include "host/host_path_saved.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "host/case_fold.h"

namespace glyphdesk::host {

namespace {

// The third form: names in the order of their case folded as Windows folds
// it, beyond ASCII.
constexpr std::string_view kMagic = "GDNAMES3";
constexpr size_t kStampNumbers = 6;                   // device, inode, four times
constexpr size_t kHeaderNumbers = kStampNumbers + 1;  // and the count
constexpr size_t kHeaderSize = kMagic.size() + kHeaderNumbers * sizeof(uint64_t);

void AppendNumber(std::string* bytes, uint64_t value) {
  bytes->append(reinterpret_cast<const char*>(&value), sizeof value);
}

uint64_t NumberAt(const std::string& bytes, size_t index) {
  uint64_t value = 0;
  std::memcpy(&value, bytes.data() + kMagic.size() + index * sizeof value, sizeof value);
  return value;
}

/// The stamp numbers of a folder, in the order they are saved.
std::vector<uint64_t> StampNumbers(const struct stat& stamp) {
  return {
      static_cast<uint64_t>(stamp.st_dev),         static_cast<uint64_t>(stamp.st_ino),
      static_cast<uint64_t>(stamp.st_mtim.tv_sec), static_cast<uint64_t>(stamp.st_mtim.tv_nsec),
      static_cast<uint64_t>(stamp.st_ctim.tv_sec), static_cast<uint64_t>(stamp.st_ctim.tv_nsec)};
}

/// `bytes` (a header at least) begin as a list saved from the folder `now`
/// describes, as it is now.
bool HeaderFor(const std::string& bytes, const struct stat& now) {
  if (bytes.compare(0, kMagic.size(), kMagic) != 0) return false;
  const std::vector<uint64_t> stamp = StampNumbers(now);
  for (size_t i = 0; i < stamp.size(); ++i) {
    if (NumberAt(bytes, i) != stamp[i]) return false;
  }
  return true;
}

bool ReadFile(const std::string& file, std::string* bytes) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  struct stat info;
  bool whole = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  if (whole) {
    bytes->resize(static_cast<size_t>(info.st_size));
    size_t got = 0;
    while (got < bytes->size()) {
      const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
      if (n <= 0) break;
      got += static_cast<size_t>(n);
    }
    whole = got == bytes->size();
  }
  close(fd);
  return whole;
}

}  // namespace

int CompareFolded(std::string_view name, std::string_view folded) {
  const std::string own = FoldedName(name);
  const int order = std::string_view(own).compare(folded);
  return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

NameList NameList::Make(const struct stat& stamp, const Entries& entries) {
  NameList list;
  list.count_ = entries.size();
  std::string& bytes = list.bytes_;
  bytes.append(kMagic);
  for (const uint64_t number : StampNumbers(stamp)) AppendNumber(&bytes, number);
  AppendNumber(&bytes, entries.size());
  size_t text_size = 0;
  for (const std::string_view name : entries) text_size += name.size() + 1;
  bytes.reserve(bytes.size() + entries.size() * sizeof(uint32_t) + text_size + kMagic.size());
  uint32_t offset = 0;
  for (const std::string_view name : entries) {
    bytes.append(reinterpret_cast<const char*>(&offset), sizeof offset);
    offset += static_cast<uint32_t>(name.size() + 1);
  }
  for (const std::string_view name : entries) {
    bytes.append(name);
    bytes += '\0';
  }
  bytes.append(kMagic);
  return list;
}

std::optional<NameList> NameList::Load(const std::string& file, const struct stat& now) {
  NameList list;
  std::string& bytes = list.bytes_;
  if (!ReadFile(file, &bytes) || bytes.size() < kHeaderSize + kMagic.size() ||
      !HeaderFor(bytes, now) ||
      bytes.compare(bytes.size() - kMagic.size(), kMagic.size(), kMagic) != 0) {
    return std::nullopt;
  }
  const uint64_t count = NumberAt(bytes, kStampNumbers);
  if (count > (bytes.size() - kHeaderSize - kMagic.size()) / sizeof(uint32_t)) return std::nullopt;
  list.count_ = static_cast<size_t>(count);
  // Every name ends inside the text part: a cut or damaged file is never
  // read past its end.
  const size_t text_start = list.TextStart();
  if (text_start > bytes.size() - kMagic.size()) return std::nullopt;
  const size_t text_size = bytes.size() - kMagic.size() - text_start;
  if (list.count_ > 0 && (text_size == 0 || bytes[text_start + text_size - 1] != '\0')) {
    return std::nullopt;
  }
  for (size_t i = 0; i < list.count_; ++i) {
    if (list.Offset(i) >= text_size) return std::nullopt;
  }
  return list;
}

bool NameList::IsSavedFor(const std::string& file, const struct stat& now) {
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd < 0) return false;
  std::string header(kHeaderSize, '\0');
  const bool read_whole =
      read(fd, header.data(), header.size()) == static_cast<ssize_t>(kHeaderSize);
  close(fd);
  return read_whole && HeaderFor(header, now);
}

size_t NameList::TextStart() const {
  return kHeaderSize + count_ * sizeof(uint32_t);
}

uint32_t NameList::Offset(size_t i) const {
  uint32_t offset = 0;
  std::memcpy(&offset, bytes_.data() + kHeaderSize + i * sizeof offset, sizeof offset);
  return offset;
}

std::string_view NameList::At(size_t i) const {
  return std::string_view(bytes_.data() + TextStart() + Offset(i));
}

namespace {

/// `name` folded begins with `folded_prefix`.
bool StartsFolded(std::string_view name, std::string_view folded_prefix) {
  return name.size() >= folded_prefix.size() &&
         CompareFolded(name.substr(0, folded_prefix.size()), folded_prefix) == 0;
}

}  // namespace

size_t NameList::LowerBound(std::string_view folded) const {
  size_t low = 0, high = count_;
  while (low < high) {
    const size_t middle = low + (high - low) / 2;
    if (CompareFolded(At(middle), folded) < 0) {
      low = middle + 1;
    } else {
      high = middle;
    }
  }
  return low;
}

std::vector<std::string> NameList::Find(std::string_view folded) const {
  std::vector<std::string> names;
  for (size_t i = LowerBound(folded); i < count_ && CompareFolded(At(i), folded) == 0; ++i) {
    names.emplace_back(At(i));
  }
  return names;
}

std::vector<std::string> NameList::FindStartingWith(std::string_view folded_prefix) const {
  std::vector<std::string> names;
  for (size_t i = LowerBound(folded_prefix); i < count_ && StartsFolded(At(i), folded_prefix);
       ++i) {
    names.emplace_back(At(i));
  }
  return names;
}

bool NameList::Save(const std::string& file) const {
  const std::string work = file + ".part-" + std::to_string(getpid());
  const int fd = open(work.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) return false;
  size_t written = 0;
  while (written < bytes_.size()) {
    const ssize_t n = write(fd, bytes_.data() + written, bytes_.size() - written);
    if (n <= 0) break;
    written += static_cast<size_t>(n);
  }
  const bool whole = close(fd) == 0 && written == bytes_.size();
  if (!whole || rename(work.c_str(), file.c_str()) != 0) {
    unlink(work.c_str());
    return false;
  }
  return true;
}

}  // namespace glyphdesk::host
