#include "standin/registry.h"

#include <algorithm>
#include <memory>
#include <unordered_map>
#include <vector>

#include "standin/text.h"

namespace glyphdesk::standin {

namespace {

struct Value {
  std::string name;  // as written, quotes included; "@" for the default
  std::string data;  // the text after "="
  bool removed = false;
};

/// The values of a key in the order they were first set, and where each one
/// is by its name folded to small letters: a lookup costs one probe however
/// many values the key holds. A removed value stays in its place, marked, so
/// that the positions of the others hold; set again, it goes to the end.
struct Key {
  std::string path;
  std::vector<Value> values;
  std::unordered_map<std::string, size_t> index;
};

/// The keys in the order they were made, and where each one is by its path
/// folded to small letters. A key is kept by pointer, so that making one
/// moves no other.
struct KeyList {
  std::vector<std::unique_ptr<Key>> list;
  std::unordered_map<std::string, Key*> index;
};

/// The logical lines of a script: line ends of any kind, "\" continuations
/// joined, surrounding spaces cut.
std::vector<std::string> LogicalLines(std::string_view text) {
  std::vector<std::string> lines;
  std::string current;
  bool continued = false;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    line = Trim(line);
    if (continued) {
      current += line;
    } else {
      current = line;
    }
    continued = !current.empty() && current.back() == '\\' &&
                current.find('=') != std::string::npos && current.find("=\"") == std::string::npos;
    if (continued) {
      current.pop_back();
    } else {
      lines.push_back(current);
    }
    start = end + 1;
  }
  if (continued) lines.push_back(current);
  return lines;
}

/// The value name at the start of `line` ("name" with its quotes, or "@") and
/// the index of the "=" after it; npos when the line holds none.
size_t SplitValueLine(const std::string& line, std::string* name) {
  if (line.empty()) return std::string::npos;
  if (line[0] == '@') {
    *name = "@";
    const size_t equals = line.find_first_not_of(" \t", 1);
    return equals != std::string::npos && line[equals] == '=' ? equals : std::string::npos;
  }
  if (line[0] != '"') return std::string::npos;
  size_t i = 1;
  while (i < line.size() && line[i] != '"') i += line[i] == '\\' ? 2 : 1;
  if (i >= line.size()) return std::string::npos;
  *name = line.substr(0, i + 1);
  const size_t equals = line.find_first_not_of(" \t", i + 1);
  return equals != std::string::npos && line[equals] == '=' ? equals : std::string::npos;
}

/// "dword:0000000A" in the form regedit writes it, lower-case digits; other
/// data as given.
std::string NormalData(std::string_view data) {
  data = Trim(data);
  if (StartsWithIgnoringCase(data, "dword:")) {
    std::string digits = FoldCase(Trim(data.substr(6)));
    if (digits.size() < 8) digits.insert(0, 8 - digits.size(), '0');
    return "dword:" + digits;
  }
  return std::string(data);
}

Key* FindKey(const KeyList& keys, std::string_view path) {
  const auto found = keys.index.find(FoldCase(path));
  return found == keys.index.end() ? nullptr : found->second;
}

Key* MakeKey(KeyList& keys, const std::string& path) {
  if (Key* key = FindKey(keys, path)) return key;
  keys.list.push_back(std::make_unique<Key>(Key{path, {}, {}}));
  Key* key = keys.list.back().get();
  keys.index.emplace(FoldCase(path), key);
  return key;
}

void RemoveKey(KeyList& keys, std::string_view path) {
  const std::string below = std::string(path) + "\\";
  std::erase_if(keys.list, [&](const std::unique_ptr<Key>& key) {
    if (!EqualIgnoringCase(key->path, path) && !StartsWithIgnoringCase(key->path, below)) {
      return false;
    }
    keys.index.erase(FoldCase(key->path));
    return true;
  });
}

const Value* FindValue(const Key& key, std::string_view name) {
  const auto found = key.index.find(FoldCase(name));
  return found == key.index.end() ? nullptr : &key.values[found->second];
}

void SetValue(Key& key, const std::string& name, std::string_view data) {
  std::string folded = FoldCase(name);
  const auto found = key.index.find(folded);
  if (Trim(data) == "-") {
    if (found != key.index.end()) {
      key.values[found->second].removed = true;
      key.index.erase(found);
    }
    return;
  }
  if (found != key.index.end()) {
    key.values[found->second].data = NormalData(data);
  } else {
    key.index.emplace(std::move(folded), key.values.size());
    key.values.push_back({name, NormalData(data)});
  }
}

/// Applies a script (or reads a stored registry) onto `keys`.
bool Apply(KeyList& keys, std::string_view text) {
  const std::vector<std::string> lines = LogicalLines(text);
  if (lines.empty() || Trim(lines[0]) != "REGEDIT4") return false;
  Key* current = nullptr;
  for (size_t i = 1; i < lines.size(); ++i) {
    const std::string& line = lines[i];
    if (line.empty() || line[0] == ';') continue;
    if (line[0] == '[') {
      const size_t close = line.rfind(']');
      if (close == std::string::npos) continue;
      std::string path = line.substr(1, close - 1);
      current = nullptr;
      if (!path.empty() && path[0] == '-') {
        RemoveKey(keys, path.substr(1));
        continue;
      }
      current = MakeKey(keys, path);
      continue;
    }
    if (!current) continue;
    std::string name;
    const size_t equals = SplitValueLine(line, &name);
    if (equals == std::string::npos) continue;
    SetValue(*current, name, std::string_view(line).substr(equals + 1));
  }
  return true;
}

}  // namespace

struct RegistryValues::Keys : KeyList {};

RegistryValues::RegistryValues(std::string_view store) : keys_(std::make_unique<Keys>()) {
  Apply(*keys_, store);
}

RegistryValues::~RegistryValues() = default;
RegistryValues::RegistryValues(RegistryValues&&) noexcept = default;
RegistryValues& RegistryValues::operator=(RegistryValues&&) noexcept = default;

std::optional<std::string> RegistryValues::Find(std::string_view key, std::string_view name,
                                                std::string* stored_name) const {
  const Key* found = FindKey(*keys_, key);
  const Value* value = found ? FindValue(*found, QuotedRegistryString(name)) : nullptr;
  if (!value) return std::nullopt;
  if (stored_name) *stored_name = UnquotedRegistryString(value->name);
  return value->data;
}

std::optional<std::string> FindRegistryValue(std::string_view store, std::string_view key,
                                             std::string_view name, std::string* stored_name) {
  return RegistryValues(store).Find(key, name, stored_name);
}

std::string QuotedRegistryString(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '\\' || c == '"') quoted += '\\';
    quoted += c;
  }
  return quoted + '"';
}

std::string UnquotedRegistryString(std::string_view quoted) {
  if (quoted.size() < 2 || quoted.front() != '"' || quoted.back() != '"') {
    return std::string(quoted);
  }
  quoted = quoted.substr(1, quoted.size() - 2);
  std::string text;
  for (size_t i = 0; i < quoted.size(); ++i) {
    if (quoted[i] == '\\' && i + 1 < quoted.size()) ++i;
    text += quoted[i];
  }
  return text;
}

std::string MergeRegistry(std::string_view store, std::string_view script) {
  KeyList keys;
  Apply(keys, store);
  const bool applied = Apply(keys, script);
  if (!applied && !store.empty()) return std::string(store);
  std::sort(keys.list.begin(), keys.list.end(),
            [](const std::unique_ptr<Key>& a, const std::unique_ptr<Key>& b) {
              return CompareNames(a->path, b->path) < 0;
            });
  std::string text = "REGEDIT4\n";
  for (const std::unique_ptr<Key>& key : keys.list) {
    text += "\n[" + key->path + "]\n";
    for (const Value& value : key->values) {
      if (!value.removed) text += value.name + "=" + value.data + "\n";
    }
  }
  return text;
}

}  // namespace glyphdesk::standin
