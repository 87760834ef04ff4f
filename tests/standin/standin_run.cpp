#include "standin/standin_run.h"

#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "host/gbk.h"

extern char** environ;

namespace glyphdesk::testing {

namespace fs = std::filesystem;

std::string InterpreterPath() {
  // Another way to run the interpreter, such as the one the tool uses.
  if (const char* named = std::getenv("GLYPHDESK_TEST_INTERPRETER"); named && *named) {
    const std::string path = fs::absolute(named).string();
    return access(path.c_str(), X_OK) == 0 ? path : "";
  }
  const char* bin = std::getenv("GLYPHDESK_BIN");
  if (!bin || !*bin) return "";
  // Absolute, since the runs change directory before they start it.
  const std::string path = fs::absolute(std::string(bin) + "/glyphdesk-cmd").string();
  return access(path.c_str(), X_OK) == 0 ? path : "";
}

std::string Gbk(const std::string& utf8) {
  return host::Utf8ToGbk(utf8);
}
std::string Utf8(const std::string& gbk) {
  return host::GbkToUtf8(gbk);
}

StandinDrive::StandinDrive(const fs::path& base, const fs::path& work_base) {
  static int count = 0;
  const std::string name =
      "standin-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++count);
  root_ = base / name;
  fs::remove_all(root_);
  c_ = root_ / "c";
  work_ = (work_base.empty() ? root_ : work_base / name) / "work";
  fs::create_directories(c_);
  fs::create_directories(work_);
  // The Windows names the interpreter makes on first use, and the user.
  environment_ = {{"GLYPHDESK_DRIVE_C", c_.string()},
                  {"GLYPHDESK_FONTS", ""},
                  {"GLYPHDESK_OPEN", ""},
                  {"USERNAME", "ann"},
                  {"USERPROFILE", ""},
                  {"COMPUTERNAME", ""},
                  {"windir", ""},
                  {"SystemRoot", ""},
                  {"SystemDrive", ""},
                  {"TZ", "UTC"}};
}

StandinDrive::~StandinDrive() {
  std::error_code error;
  fs::remove_all(root_, error);
  fs::remove_all(work_.parent_path(), error);
}

RunResult StandinDrive::RunBatch(const std::vector<std::string>& lines, bool on_terminal) {
  std::string batch;
  for (const std::string& line : lines) batch += line + "\r\n";
  WriteFile(work_ / "Open.bat", batch);

  std::vector<std::string> variables;
  for (char** entry = environ; *entry; ++entry) {
    const std::string text = *entry;
    const std::string key = text.substr(0, text.find('='));
    bool overridden = false;
    for (const auto& [name, value] : environment_) {
      std::string a = key, b = name;
      std::transform(a.begin(), a.end(), a.begin(), ::toupper);
      std::transform(b.begin(), b.end(), b.begin(), ::toupper);
      overridden = overridden || a == b;
    }
    if (!overridden) variables.push_back(text);
  }
  for (const auto& [name, value] : environment_) {
    // GLYPHDESK_OPEN set but empty means "no opener": keep it.
    if (!value.empty() || name == "GLYPHDESK_OPEN") variables.push_back(name + "=" + value);
  }
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);

  const std::string interpreter = InterpreterPath();
  const std::string batch_path = (work_ / "Open.bat").string();
  // The child writes into `writer`, the test reads `reader`.
  int reader = -1, writer = -1;
  if (on_terminal) {
    if (openpty(&reader, &writer, nullptr, nullptr, nullptr) != 0) return {};
  } else {
    int pipe_fds[2];
    if (pipe(pipe_fds) != 0) return {};
    reader = pipe_fds[0];
    writer = pipe_fds[1];
  }
  const pid_t child = fork();
  if (child == 0) {
    dup2(writer, 1);
    dup2(writer, 2);
    close(reader);
    close(writer);
    const int null = open("/dev/null", O_RDONLY);
    dup2(null, 0);
    if (chdir(work_.c_str()) != 0) _exit(126);
    const char* argv[] = {interpreter.c_str(), batch_path.c_str(), nullptr};
    execve(interpreter.c_str(), const_cast<char* const*>(argv), envp.data());
    _exit(127);
  }
  close(writer);
  RunResult result;
  char buffer[4096];
  for (;;) {
    // A terminal reports EIO once the child has closed its side.
    const ssize_t got = read(reader, buffer, sizeof buffer);
    if (got <= 0) break;
    result.out.append(buffer, static_cast<size_t>(got));
  }
  close(reader);
  int status = 0;
  waitpid(child, &status, 0);
  result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

RunResult StandinDrive::RunCommand(const std::string& gbk_line) {
  return RunBatch({"@echo off", gbk_line, "del Open.bat"});
}

void WriteFile(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void SetModified(const fs::path& path, long long seconds) {
  const struct timespec times[2] = {{static_cast<time_t>(seconds), 0},
                                    {static_cast<time_t>(seconds), 0}};
  utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW);
}

long long Modified(const fs::path& path) {
  struct stat info = {};
  stat(path.c_str(), &info);
  return info.st_mtim.tv_sec;
}

std::vector<std::string> Names(const fs::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (const auto& entry : fs::directory_iterator(folder, error)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace glyphdesk::testing
