#include "support/temp_dir.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <vector>

#if defined(_WIN32)
#include <process.h>
#define getpid _getpid
#else  // POSIX
#include <unistd.h>
#endif

namespace glyphdesk::testing {

namespace {

/// The folders of the TempDirs alive in this process. A test that ends the
/// process (a death test's child, which runs no destructors) leaves them to
/// the exit handler; a forked child shares its parent's folders and leaves
/// them alone.
struct LiveFolders {
  std::vector<std::filesystem::path> paths;
  int owner = getpid();
};

LiveFolders& Live() {
  static LiveFolders* live = [] {
    auto* folders = new LiveFolders;  // still there for the exit handler
    std::atexit([] {
      LiveFolders& left = Live();
      if (left.owner != getpid()) return;
      std::error_code ignored;
      for (const auto& path : left.paths) std::filesystem::remove_all(path, ignored);
    });
    return folders;
  }();
  return *live;
}

}  // namespace

TempDir::TempDir() {
  std::random_device random;
  const auto base = std::filesystem::temp_directory_path();
  do {
    path_ = base / ("glyphdesk-test-" + std::to_string(random()));
  } while (std::filesystem::exists(path_));
  std::filesystem::create_directories(path_);
  Live().paths.push_back(path_);
  previous_ = std::filesystem::current_path();
  std::filesystem::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ignored;
  std::filesystem::current_path(previous_, ignored);
  std::filesystem::remove_all(path_, ignored);
  auto& paths = Live().paths;
  std::erase(paths, path_);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  WriteFile(path_ / name, bytes);
}

void TempDir::WriteFile(const std::filesystem::path& path, const std::string& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool TempDir::Exists(const std::string& name) const {
  return std::filesystem::exists(path_ / name);
}

}  // namespace glyphdesk::testing
