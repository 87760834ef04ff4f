#include "standin/setup.h"

#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <system_error>

#include "host/drive_folder.h"

namespace glyphdesk::standin {

namespace {

std::string Getenv(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

/// `path` made absolute, created with its parents, and without symbolic
/// links, so that host paths can be compared by their text.
std::string PreparedFolder(const std::string& path) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(path, error);
  if (error) absolute = path;
  std::filesystem::create_directories(absolute, error);
  char real[PATH_MAX];
  if (realpath(absolute.c_str(), real)) return real;
  return absolute.lexically_normal().string();
}

std::vector<std::string> SplitWords(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text + " ") {
    if (c == ' ' || c == '\t') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word += c;
    }
  }
  return words;
}

/// Makes the Windows folder `path` with its parents, as "md" would.
void MakeWindowsFolder(const Drives& drives, const std::string& path) {
  const Resolved folder = drives.Resolve(path, true);
  if (folder.error == Resolved::Error::kNone && !folder.exists && folder.creatable) {
    mkdir(folder.host.c_str(), 0777);
  }
}

}  // namespace

std::string FindInPath(const std::string& name) {
  const std::string path = Getenv("PATH");
  size_t start = 0;
  while (start <= path.size()) {
    size_t end = path.find(':', start);
    if (end == std::string::npos) end = path.size();
    const std::string folder = end > start ? path.substr(start, end - start) : ".";
    const std::string candidate = folder + "/" + name;
    struct stat info;
    if (stat(candidate.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
        access(candidate.c_str(), X_OK) == 0) {
      return candidate;
    }
    start = end + 1;
  }
  return "";
}

std::vector<std::string> DesktopOpenerFromPath() {
  for (const char* name : {"xdg-open", "open"}) {
    const std::string found = FindInPath(name);
    if (!found.empty()) return {found};
  }
  return {};
}

HostSettings ReadHostSettings() {
  HostSettings settings;
  settings.drive_c = host::DriveFolderFromEnvironment();
  settings.fonts = Getenv("GLYPHDESK_FONTS");
  if (const char* open = std::getenv("GLYPHDESK_OPEN")) {
    settings.opener = SplitWords(open);
  } else {
    // Searching PATH costs more than most batch files take to run, and only
    // "start" and "explorer" need the answer.
    settings.opener_from_path = true;
  }
  char cwd[PATH_MAX];
  settings.cwd = getcwd(cwd, sizeof cwd) ? cwd : "/";
  return settings;
}

std::optional<Context> CreateContext(const HostSettings& settings, Environment environment,
                                     std::string* problem) {
  if (settings.drive_c.empty()) {
    *problem = host::NoDriveFolderProblem();
    return std::nullopt;
  }
  std::string drive_c;
  *problem = host::PrepareDriveFolder(settings.drive_c, &drive_c);
  if (!problem->empty()) return std::nullopt;
  const std::string fonts = settings.fonts.empty() ? "" : PreparedFolder(settings.fonts);
  AddWindowsDefaults(environment, CurrentHostIdentity());
  std::optional<Context> made(std::in_place, Drives(drive_c, fonts), std::move(environment));
  Context& context = *made;
  context.opener = settings.opener;
  context.opener_from_path = settings.opener_from_path;

  const std::string windir = context.environment.Get("windir").value_or("C:\\Windows");
  MakeWindowsFolder(context.drives, windir);
  MakeWindowsFolder(context.drives, windir + "\\Fonts");
  if (const auto profile = context.environment.Get("USERPROFILE")) {
    MakeWindowsFolder(context.drives, *profile);
  }
  const Resolved windows = context.drives.Resolve(windir);
  if (windows.exists && windows.is_folder) {
    context.registry_file = windows.host + "/registry.reg";
  }

  char real[PATH_MAX];
  const std::string cwd = realpath(settings.cwd.c_str(), real) ? real : settings.cwd;
  const Location here = context.drives.FromHost(cwd);
  context.drives.SetCwd(here);
  context.drives.SetCurrent(here.drive);

  // The question goes to the terminal even when the command's output is
  // redirected; without a terminal to answer it the answer is no.
  context.confirm = [](std::string_view question) {
    TerminalOutput terminal(STDOUT_FILENO);
    terminal.Write(question);
    if (!isatty(STDIN_FILENO)) {
      terminal.Line("N");
      return false;
    }
    std::string answer;
    std::getline(std::cin, answer);
    return !answer.empty() && (answer[0] == 'y' || answer[0] == 'Y');
  };
  return made;
}

}  // namespace glyphdesk::standin
