// The registry's lines: a value written or removed by "reg", the answers of
// "reg query" about values, read back here, and a script that "regedit /s"
// imports to write many values in one process.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace glyphdesk::batch {

/// The line that writes the value `value` of `key` with the text `data`,
/// quietly; its messages go to `messages`.
std::string RegisterLine(std::string_view key, std::string_view value, std::string_view data,
                         std::string_view messages);
/// The line that removes the value `value` of `key`, quietly; its messages
/// go to `messages`.
std::string UnregisterLine(std::string_view key, std::string_view value, std::string_view messages);

/// What the registry holds under a value's name.
struct RegistryValue {
  enum class Kind { kAbsent, kPresent, kUnknown };
  Kind kind = Kind::kUnknown;
  std::string data;  ///< for kPresent
};

/// The lines that write the registry's answers about `values` of `key`, one
/// after the other, into Reg.Txt (started afresh, or with `behind` after
/// the answers already there).
std::vector<std::string> QueryLines(std::string_view key, const std::vector<std::string>& values,
                                    bool behind = false);
/// The answers to the queries of `values` in the text of Reg.Txt, in their
/// order: kUnknown for each that did not arrive whole.
std::vector<RegistryValue> ReadQueryAnswers(std::string_view text,
                                            const std::vector<std::string>& values);
/// The same, read from Reg.Txt in the current directory (kUnknown for each
/// when it is not a file of the program's).
std::vector<RegistryValue> ReadQueryAnswerFile(const std::vector<std::string>& values);

/// Writes the script that gives each value (name, data) of `key` its data
/// into the registry script file.
void WriteRegistryScript(std::string_view key,
                         const std::vector<std::pair<std::string, std::string>>& values);
/// The line that imports that script, silently.
std::string ImportLine();

}  // namespace glyphdesk::batch
