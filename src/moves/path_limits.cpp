#include "moves/path_limits.h"

#include <string>

#include "host/gbk_rules.h"
#include "platform/font_files.h"

namespace glyphdesk {

namespace {

bool HasDrive(std::string_view path) {
  return path.size() >= 2 && path[1] == ':';
}

/// The full Windows path of a folder of the program's and a name in it, or
/// "" when it cannot be told.
std::string FullPathIn(std::string_view folder, std::string_view name) {
  const std::string expanded = platform::ExpandPathVariables(folder);
  if (!HasDrive(expanded)) return {};
  return expanded + "\\" + std::string(name);
}

/// The full Windows path of a path the user gave, or "" when it cannot be
/// told: a path beginning with "/" is one of drive Z:.
std::string FullUserPath(std::string_view path) {
  if (HasDrive(path)) return std::string(path);
  if (!path.empty() && path[0] == '/') return "Z:" + std::string(path);
  // A relative path is made full by the system where it can (on Windows);
  // its percent signs are its own and must not be expanded.
  if (path.find('%') != std::string_view::npos) return {};
  const std::string full = platform::ExpandPathVariables(path);
  return HasDrive(full) ? full : std::string();
}

bool TooLong(const std::string& full_path) {
  return !full_path.empty() && !gbk::FitsWindowsPath(full_path);
}

}  // namespace

ShortText PathTooLongLine(MovePath which) {
  const std::u8string_view path = which == MovePath::kSource ? u8"原路径"
                                  : which == MovePath::kWork ? u8"临时名称的路径"
                                                             : u8"目标路径";
  return Gbk(u8"文件名过长：") + Gbk(path) + Gbk(u8"超过 ") +
         std::to_string(gbk::kMaxPathUnits - 1) + Gbk(u8" 个字符。");
}

std::optional<ShortText> PathLimitRefusal(std::string_view from, std::string_view user_path,
                                          std::string_view to, std::string_view name,
                                          std::string_view work) {
  // A dot or a space is never the second byte of a GBK character.
  if (!name.empty() && (name.back() == '.' || name.back() == ' ')) {
    return Gbk(u8"文件名以点或空格结尾，Windows 不接受这样的文件名。");
  }
  const std::string source = from.empty() ? FullUserPath(user_path) : FullPathIn(from, name);
  if (TooLong(source)) return PathTooLongLine(MovePath::kSource);
  if (TooLong(FullPathIn(to, name))) return PathTooLongLine(MovePath::kDestination);
  if (TooLong(FullPathIn(to, work))) return PathTooLongLine(MovePath::kWork);
  return std::nullopt;
}

}  // namespace glyphdesk
