// The interpreter's registry: one REGEDIT4 text file that "regedit /s" merges
// scripts into. Keys and value names are told apart without regard to case.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace glyphdesk::standin {

/// Merges the REGEDIT4 `script` into the registry text `store` and returns the
/// new registry text (REGEDIT4, keys in name order, LF line ends). Handles
/// "[KEY]", "[-KEY]" (removes the key and the keys below it), "name"=value
/// lines with string, dword and hex values, "@" for the default value,
/// "name"=- (removes the value), ";" comments and lines continued with "\".
/// A script that does not begin with "REGEDIT4" changes nothing.
std::string MergeRegistry(std::string_view store, std::string_view script);

/// The data of the value `name` (no quotes) of `key` in the registry text
/// `store`, as REGEDIT4 writes it ("\"text\"", "dword:0000000a", "hex:..");
/// nothing when the key or the value is not there. `*stored_name` gets the
/// value's name as the registry spells it.
std::optional<std::string> FindRegistryValue(std::string_view store, std::string_view key,
                                             std::string_view name,
                                             std::string* stored_name = nullptr);

/// The keys and values of a registry text, read once and looked up by name
/// any number of times at one probe each.
class RegistryValues {
 public:
  explicit RegistryValues(std::string_view store);
  ~RegistryValues();
  RegistryValues(RegistryValues&&) noexcept;
  RegistryValues& operator=(RegistryValues&&) noexcept;

  /// As FindRegistryValue, on the text this was read from.
  std::optional<std::string> Find(std::string_view key, std::string_view name,
                                  std::string* stored_name = nullptr) const;

 private:
  struct Keys;
  std::unique_ptr<Keys> keys_;
};

/// `text` as a quoted REGEDIT4 string, "\" and "\"" escaped, and back.
std::string QuotedRegistryString(std::string_view text);
std::string UnquotedRegistryString(std::string_view quoted);

}  // namespace glyphdesk::standin
