#include "batch/work_files.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>

#include "common/text_file.h"
#include "platform/files.h"

namespace glyphdesk::work_files {

namespace {

constexpr char kWorkPrefix[] = "~GlyphDesk-";
constexpr char kWorkSuffix[] = ".tmp";

}  // namespace

std::span<const char* const> AllNames() {
  // kMarker and kComputerName are kListing to the interpreter.
  static constexpr std::array<const char*, 15> kNames = {
      kBatch,
      kListing,
      kMessages,
      kChecks,
      kRegistryAnswer,
      kRegistryScript,
      kJournalDraft,
      kJournalCopy,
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

std::string ReadText(const char* name) {
  std::string text;
  if (platform::KindOfName(name) != platform::NameKind::kRegularFile) return text;
  TextFile file;
  file.Reset(name);
  std::string line;
  while (!file.Eof()) {
    file.ReadWholeLine(&line);
    text.append(line).append("\n");
  }
  file.Close();
  return text;
}

ShortText ReadComputerName() {
  TextFile file;
  file.Reset(kComputerName);
  ShortText name = file.ReadLine();
  file.Close();
  name.Remove(1, 13);  // "COMPUTERNAME="
  return name;
}

ShortText ReadMessage() {
  ShortText line;
  if (platform::KindOfName(kMessages) != platform::NameKind::kRegularFile) return line;
  TextFile file;
  file.Reset(kMessages);
  while (line.Empty() && !file.Eof()) line = file.ReadLine();
  file.Close();
  return line;
}

WorkNames::WorkNames() {
  // The seconds since 1970 and 32 random bits drawn once a run tell runs
  // apart, even two of one process number; the count, steps of one run.
  std::random_device device;
  const auto now = std::chrono::steady_clock::now().time_since_epoch().count();
  random_part_ = static_cast<uint32_t>(device()) ^ static_cast<uint32_t>(now) ^
                 (platform::ProcessNumber() * 2654435761U);
}

std::string WorkNames::NextTag() {
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(
                           std::chrono::system_clock::now().time_since_epoch())
                           .count();
  char random_text[9];
  std::snprintf(random_text, sizeof random_text, "%08x", random_part_);
  return std::to_string(seconds) + "-" + random_text + "-" + std::to_string(++count_);
}

std::string WorkNames::Next() {
  return kWorkPrefix + NextTag() + kWorkSuffix;
}

bool IsWorkName(std::string_view name) {
  const std::string_view prefix(kWorkPrefix), suffix(kWorkSuffix);
  return name.size() > prefix.size() + suffix.size() && name.substr(0, prefix.size()) == prefix &&
         name.substr(name.size() - suffix.size()) == suffix;
}

}  // namespace glyphdesk::work_files
