// Whole batch files run by the stand-in interpreter on a drive folder of
// their own, under a temporary folder that also holds a sentinel folder of
// files beside the drive. Every letter Z (drive Z: is the host's root) is
// taken out of the input first, so that a batch file can only reach the host
// through a fault; an input over 1 MiB or 200,000 lines is passed over.
// Properties: nothing outside the drive folder changes (the sentinel folder
// and the temporary folder are the same, entry by entry, before and after);
// the interpreter never crashes or hangs.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "standin/context.h"
#include "standin/environment.h"
#include "standin/interpreter.h"
#include "standin/output.h"
#include "standin/setup.h"

namespace glyphdesk::fuzz {
namespace {

namespace fs = std::filesystem;

constexpr size_t kLongestInput = 1 << 20;
constexpr size_t kMostLines = 200000;

fs::path base;   // the temporary folder
fs::path drive;  // drive C:'s folder in it

/// What is known of an entry: enough to see that it was changed.
struct Entry {
  fs::file_type type;
  uintmax_t size;
  int64_t changed_ns;
  unsigned mode;
  ino_t inode;
  friend bool operator==(const Entry&, const Entry&) = default;
};

using Snapshot = std::map<std::string, Entry>;

/// Every entry under the temporary folder but the drive folder's contents.
Snapshot Take() {
  Snapshot snapshot;
  const auto add = [&](const fs::path& path) {
    struct stat info;
    if (lstat(path.c_str(), &info) != 0) return;
    snapshot[path.string()] = {fs::symlink_status(path).type(),
                               S_ISREG(info.st_mode) ? static_cast<uintmax_t>(info.st_size) : 0,
                               info.st_mtim.tv_sec * 1000000000LL + info.st_mtim.tv_nsec,
                               info.st_mode, info.st_ino};
  };
  add(base);
  std::error_code error;
  for (auto it = fs::recursive_directory_iterator(base, error); !error && it != fs::end(it);
       it.increment(error)) {
    if (it->path() == drive) {
      it.disable_recursion_pending();
      continue;  // the drive folder itself may be changed by the batch's files
    }
    add(it->path());
  }
  return snapshot;
}

std::string Difference(const Snapshot& before, const Snapshot& after) {
  std::string changes;
  for (const auto& [path, entry] : before) {
    const auto found = after.find(path);
    if (found == after.end()) {
      changes += "removed " + path + "\n";
    } else if (!(found->second == entry)) {
      changes += "changed " + path + "\n";
    }
  }
  for (const auto& [path, entry] : after) {
    if (!before.count(path)) changes += "made " + path + "\n";
  }
  return changes;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

/// The drive folder made empty, then the interpreter's context on it, the
/// current directory its root.
std::optional<standin::Context> FreshDrive() {
  std::error_code error;
  fs::remove_all(drive, error);
  fs::create_directories(drive / "Windows" / "Fonts", error);
  WriteFile(drive / "Windows" / "Fonts" / "simsun.ttc", "ttcf");
  WriteFile(drive / "Windows" / "Fonts" / "My Font.ttf", std::string(300, 'f'));
  if (chdir(drive.c_str()) != 0) Fail("the drive folder can be entered", drive.string());

  standin::HostSettings settings;
  settings.drive_c = drive.string();
  settings.cwd = drive.string();
  std::string block[] = {"PATH=/nonexistent", "USERNAME=fuzz", "COMPUTERNAME=FUZZPC",
                         "TEMP=C:\\Temp"};
  char* entries[] = {block[0].data(), block[1].data(), block[2].data(), block[3].data(), nullptr};
  std::string problem;
  std::optional<standin::Context> context =
      standin::CreateContext(settings, standin::Environment::FromHost(entries), &problem);
  if (!context) Fail("the drive folder can be used", problem);
  context->arguments = {"\"C:\\Open.bat\""};
  context->opener.clear();
  context->opener_from_path = false;
  // A question of rd or del is answered yes, so that their removals run.
  context->confirm = [](std::string_view) { return true; };
  return context;
}

}  // namespace
}  // namespace glyphdesk::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace glyphdesk::fuzz;
  base = RunFolder("/tmp/glyphdesk-fuzz-batch.XXXXXX");
  drive = base / "drive_c";
  fs::create_directories(base / "sentinel" / "Fonts");
  WriteFile(base / "sentinel" / "a.ttf", "sentinel a");
  WriteFile(base / "sentinel" / "Fonts" / "b.ttf", "sentinel b");
  WriteFile(base / "registry.reg", "REGEDIT4\r\n");
  WriteFile(base / "Open.bat", "@echo off\r\n");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyphdesk;
  using namespace glyphdesk::fuzz;
  if (size > kLongestInput) return 0;
  std::string batch(reinterpret_cast<const char*>(data), size);
  if (static_cast<size_t>(std::count(batch.begin(), batch.end(), '\n')) > kMostLines) return 0;
  for (char& c : batch) {
    if (c == 'z' || c == 'Z') c = 'y';
  }
  std::optional<standin::Context> context = FreshDrive();
  const Snapshot before = Take();
  standin::StringOutput terminal;
  context->out = &terminal;
  context->err = &terminal;
  standin::RunBatch(*context, batch, terminal);
  const std::string changes = Difference(before, Take());
  FUZZ_CHECK(changes.empty(), "a batch file changes nothing outside its drive",
             changes + "batch: " + Shown(batch, 2000));
  return 0;
}
