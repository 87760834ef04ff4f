#include "standin/environment.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

#include "host/gbk.h"
#include "host/gbk_rules.h"
#include "standin/text.h"

namespace glyphdesk::standin {

Environment Environment::FromHost(char** block) {
  Environment environment;
  for (char** entry = block; entry && *entry; ++entry) {
    const std::string_view text = *entry;
    const size_t equals = text.find('=', 1);
    if (equals == std::string_view::npos) continue;
    const std::string name = host::Utf8ToGbk(text.substr(0, equals));
    environment.variables_.try_emplace(FoldCase(name), name,
                                       host::Utf8ToGbk(text.substr(equals + 1)));
  }
  return environment;
}

std::optional<std::string> Environment::Get(std::string_view name) const {
  const auto found = variables_.find(FoldCase(name));
  if (found == variables_.end()) return std::nullopt;
  return found->second.second;
}

void Environment::Set(std::string_view name, std::string_view value) {
  std::string key = FoldCase(name);
  if (value.empty()) {
    variables_.erase(key);
    return;
  }
  // A variable set again keeps the spelling of its name from the first time.
  const auto [found, added] = variables_.try_emplace(std::move(key), name, value);
  if (!added) found->second.second = value;
}

void Environment::SetDefault(std::string_view name, std::string_view value) {
  if (!Get(name)) Set(name, value);
}

std::vector<std::pair<std::string, std::string>> Environment::WithPrefix(
    std::string_view prefix) const {
  std::vector<std::pair<std::string, std::string>> matches;
  for (const auto& [key, entry] : variables_) {
    if (StartsWithIgnoringCase(entry.first, prefix)) matches.push_back(entry);
  }
  std::sort(matches.begin(), matches.end(),
            [](const auto& a, const auto& b) { return CompareNames(a.first, b.first) < 0; });
  return matches;
}

HostIdentity CurrentHostIdentity() {
  HostIdentity identity;
  // The login the session names first: the user database may sit behind a
  // network service, and every run of a batch file asks.
  const char* named = std::getenv("USER");
  if (!named || !*named) named = std::getenv("LOGNAME");
  if (named && *named) {
    identity.login = named;
  } else if (const passwd* user = getpwuid(getuid()); user && user->pw_name) {
    identity.login = user->pw_name;
  }
  if (identity.login.empty()) identity.login = "user";
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) == 0) identity.host_name = host;
  if (identity.host_name.empty()) identity.host_name = "localhost";
  return identity;
}

void AddWindowsDefaults(Environment& environment, const HostIdentity& identity) {
  const std::string computer = gbk::UpperAscii(host::Utf8ToGbk(identity.host_name));
  environment.SetDefault("SystemDrive", "C:");
  environment.SetDefault("SystemRoot", "C:\\Windows");
  environment.SetDefault("windir", "C:\\Windows");
  environment.SetDefault("USERNAME", host::Utf8ToGbk(identity.login));
  environment.SetDefault("USERPROFILE", "C:\\Users\\" + *environment.Get("USERNAME"));
  environment.SetDefault("LOCALAPPDATA", *environment.Get("USERPROFILE") + "\\AppData\\Local");
  environment.SetDefault("COMPUTERNAME", computer);
}

}  // namespace glyphdesk::standin
