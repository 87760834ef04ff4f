#include "common/work_files.h"

#include <array>
#include <cstdint>

#include "platform/files.h"

namespace glyphdesk::work_files {

namespace {

constexpr char kWorkPrefix[] = "~GlyphDesk-";
constexpr char kWorkSuffix[] = ".tmp";

}  // namespace

std::span<const char* const> AllNames() {
  // kMarker is kMessages to the interpreter, and kListing too.
  static constexpr std::array<const char*, 11> kNames = {
      kBatch,
      kListing,
      kChecks,
      kRegistryAnswer,
      kEditorSetting,
      kFontsReport.name,
      kFontsReport.draft,
      kDeleteReport.name,
      kDeleteReport.draft,
      kRestoreReport.name,
      kRestoreReport.draft,
  };
  return kNames;
}

std::optional<std::string> ForeignName() {
  for (const char* name : AllNames()) {
    if (platform::KindOfName(name) == platform::NameKind::kOther) return std::string(name);
  }
  return std::nullopt;
}

std::string NewWorkName() {
  static uint32_t count = 0;
  return kWorkPrefix + std::to_string(platform::ProcessNumber()) + "-" + std::to_string(++count) +
         kWorkSuffix;
}

bool IsWorkName(std::string_view name) {
  const std::string_view prefix(kWorkPrefix), suffix(kWorkSuffix);
  return name.size() > prefix.size() + suffix.size() && name.substr(0, prefix.size()) == prefix &&
         name.substr(name.size() - suffix.size()) == suffix;
}

}  // namespace glyphdesk::work_files
