#include "common/font_scope.h"

#include "common/folders.h"
#include "platform/font_files.h"

namespace glyphdesk {

std::string FontScope::ValueData(std::string_view name) const {
  if (!IsUser()) return std::string(name);
  const std::string folder = platform::ExpandPathVariables(fonts_folder);
  return folder.empty() ? folder : folder + "\\" + std::string(name);
}

const FontScope& MachineFonts() {
  static const FontScope scope{FontScope::Kind::kMachine, kFontsFolder,  kMachineFontsKey,
                               "HKEY_LOCAL_MACHINE",      kBackupFolder, u8"系统字体库"};
  return scope;
}

const FontScope& UserFonts() {
  static const FontScope scope{FontScope::Kind::kUser, kUserFontsFolder,  kUserFontsKey,
                               "HKEY_CURRENT_USER",    kUserBackupFolder, u8"当前用户的字体库"};
  return scope;
}

}  // namespace glyphdesk
