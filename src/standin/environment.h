// The interpreter's environment variables: GBK names and values, names told
// apart without regard to letter case. A name is found by its folded form in
// a hash table, so a batch that sets many variables costs each line the same.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace glyphdesk::standin {

class Environment {
 public:
  /// The variables of a host environment block (UTF-8 "NAME=value" texts),
  /// converted to GBK. Of names that differ only in case the first wins.
  static Environment FromHost(char** block);

  std::optional<std::string> Get(std::string_view name) const;
  /// Sets `name`; an empty value removes it, as "set NAME=" does.
  void Set(std::string_view name, std::string_view value);
  /// Sets `name` only when it is not defined yet.
  void SetDefault(std::string_view name, std::string_view value);
  /// Every variable whose name starts with `prefix` (case ignored), sorted by
  /// name as the "set" listing is.
  std::vector<std::pair<std::string, std::string>> WithPrefix(std::string_view prefix) const;

 private:
  /// Name as first set, and value, by the name with its letters folded.
  std::unordered_map<std::string, std::pair<std::string, std::string>> variables_;
};

/// The host facts the Windows defaults are made from.
struct HostIdentity {
  std::string login;      // UTF-8
  std::string host_name;  // UTF-8
};

/// The login name and host name of the running user and machine.
HostIdentity CurrentHostIdentity();

/// Adds what a Windows session always has, unless the environment holds it
/// already: SystemDrive, SystemRoot, windir, USERNAME, USERPROFILE and
/// COMPUTERNAME (the host name in capitals).
void AddWindowsDefaults(Environment& environment, const HostIdentity& identity);

}  // namespace glyphdesk::standin
