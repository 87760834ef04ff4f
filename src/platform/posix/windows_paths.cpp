#include "platform/posix/windows_paths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "host/drive_folder.h"
#include "host/gbk.h"
#include "host/host_path.h"

namespace glyphdesk::platform {

namespace {

bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto fold = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

std::string LoginName() {
  if (const struct passwd* entry = getpwuid(getuid()); entry && entry->pw_name) {
    return entry->pw_name;
  }
  const char* user = std::getenv("USER");
  return user ? user : "";
}

// The value a batch file would see, the interpreter's own defaults included.
std::string VariableValue(const std::string& name) {
  if (const char* value = std::getenv(name.c_str())) return host::Utf8ToGbk(value);
  for (const char* known : {"SystemRoot", "windir", "SystemDrive", "USERPROFILE", "LOCALAPPDATA"}) {
    if (!SameLetters(name, known)) continue;
    if (const char* value = std::getenv(known)) return host::Utf8ToGbk(value);
  }
  if (SameLetters(name, "SystemRoot") || SameLetters(name, "windir")) return "C:\\Windows";
  if (SameLetters(name, "SystemDrive")) return "C:";
  if (SameLetters(name, "USERPROFILE")) return "C:\\Users\\" + host::Utf8ToGbk(LoginName());
  if (SameLetters(name, "LOCALAPPDATA")) return VariableValue("USERPROFILE") + "\\AppData\\Local";
  return "";
}

std::string ExpandVariables(std::string_view path) {
  std::string out;
  size_t i = 0;
  while (i < path.size()) {
    const size_t start = path.find('%', i);
    const size_t end = start == std::string_view::npos ? start : path.find('%', start + 1);
    if (end == std::string_view::npos) {
      out.append(path.substr(i));
      break;
    }
    out.append(path.substr(i, start - i));
    out += VariableValue(std::string(path.substr(start + 1, end - start - 1)));
    i = end + 1;
  }
  return out;
}

}  // namespace

std::string HostPath(std::string_view gbk_path, PathVariables variables) {
  const std::string expanded =
      variables == PathVariables::kExpanded ? ExpandVariables(gbk_path) : std::string(gbk_path);
  std::string path = host::GbkToUtf8(expanded);
  if (host::Utf8ToGbk(path) != expanded) return "";
  for (char& c : path) {
    if (c == '\\') c = '/';
  }
  if (path.size() >= 2 && path[1] == ':') {
    const char drive = static_cast<char>(path[0] & ~0x20);
    std::string rest = path.substr(2);
    while (!rest.empty() && rest.front() == '/') rest.erase(0, 1);
    if (drive == 'Z') {
      path = "/" + rest;
    } else if (drive == 'C') {
      std::string root = host::DriveFolderFromEnvironment();
      if (root.empty()) return "";
      // C:\Windows\Fonts may stand for a folder of its own.
      const char* fonts = std::getenv("GLYPHDESK_FONTS");
      const std::string_view prefix = "windows/fonts";
      if (fonts && *fonts && SameLetters(std::string_view(rest).substr(0, prefix.size()), prefix) &&
          (rest.size() == prefix.size() || rest[prefix.size()] == '/')) {
        root = fonts;
        rest.erase(0, prefix.size());
      }
      path = root + "/" + rest;
    } else {
      return "";
    }
  }
  return host::ResolveHostPath(path).host;
}

std::string ExpandPathVariables(std::string_view path) {
  return ExpandVariables(path);
}

}  // namespace glyphdesk::platform
