#include "batch/registry_lines.h"

#include <optional>

#include "batch/lines.h"
#include "batch/work_files.h"
#include "common/text_file.h"
#include "host/gbk_rules.h"

namespace glyphdesk::batch {

namespace {

/// How the registry writes a value's line in the answer of "reg query".
constexpr std::string_view kIndent = "    ";
constexpr std::string_view kStringType = "    REG_SZ    ";
/// The line the query lines close their answer with, before the status.
constexpr std::string_view kAnswerEnd = "end ";

/// `text` as a string of a registry script, in double quotes.
std::string ScriptString(std::string_view text) {
  std::string quoted = "\"";
  for (size_t i = 0; i < text.size(); i += gbk::CharLength(text, i)) {
    const std::string_view character = text.substr(i, gbk::CharLength(text, i));
    if (character == "\\" || character == "\"") quoted += '\\';
    quoted += character;
  }
  return quoted + "\"";
}

}  // namespace

std::string RegisterLine(std::string_view key, std::string_view value, std::string_view data,
                         std::string_view messages) {
  return "reg add \"" + std::string(key) + "\" /v " + QuotedOperand(value) + " /t REG_SZ /d " +
         QuotedOperand(data) + " /f >nul 2>>" + std::string(messages);
}

std::string UnregisterLine(std::string_view key, std::string_view value,
                           std::string_view messages) {
  return "reg delete \"" + std::string(key) + "\" /v " + QuotedOperand(value) + " /f >nul 2>>" +
         std::string(messages);
}

std::vector<std::string> QueryLines(std::string_view key, const std::vector<std::string>& values,
                                    bool behind) {
  const std::string answer = work_files::kRegistryAnswer;
  std::vector<std::string> lines;
  for (const std::string& value : values) {
    // The first answer starts the file afresh. The status closes each, a
    // blank before the redirection so that it is not read as a handle number.
    lines.push_back("reg query \"" + std::string(key) + "\" /v " + QuotedOperand(value) +
                    (lines.empty() && !behind ? " >" : " >>") + answer + " 2>nul");
    lines.push_back("echo " + std::string(kAnswerEnd) + "%errorlevel% >>" + answer);
  }
  return lines;
}

std::vector<RegistryValue> ReadQueryAnswers(std::string_view text,
                                            const std::vector<std::string>& values) {
  std::vector<RegistryValue> answers(values.size());
  std::optional<std::string> data;
  size_t next = 0;
  size_t at = 0;
  while (at < text.size() && next < values.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.substr(0, kAnswerEnd.size()) == kAnswerEnd) {
      // The status line ends the answer to the next value asked.
      const std::string_view status = line.substr(kAnswerEnd.size());
      RegistryValue& answer = answers[next++];
      if (status == "0" && data) {
        answer.kind = RegistryValue::Kind::kPresent;
        answer.data = *data;
      } else if (status == "1" && !data) {
        answer.kind = RegistryValue::Kind::kAbsent;
      }
      data.reset();
      continue;
    }
    if (line.substr(0, kIndent.size()) != kIndent) continue;
    // The value's own name comes first: a name may hold the type's column
    // itself, so the column is looked for only behind it.
    const std::string_view rest = line.substr(kIndent.size());
    const std::string& value = values[next];
    if (!gbk::SameIgnoringCase(rest.substr(0, value.size()), value)) continue;
    if (rest.substr(value.size(), kStringType.size()) != kStringType) continue;
    data = std::string(rest.substr(value.size() + kStringType.size()));
  }
  return answers;
}

std::vector<RegistryValue> ReadQueryAnswerFile(const std::vector<std::string>& values) {
  return ReadQueryAnswers(work_files::ReadText(work_files::kRegistryAnswer), values);
}

void WriteRegistryScript(std::string_view key,
                         const std::vector<std::pair<std::string, std::string>>& values) {
  TextFile script;
  script.Rewrite(work_files::kRegistryScript);
  script.WriteLine("REGEDIT4");
  script.WriteLine("");
  // The script names the root key in full.
  std::string root(key.substr(0, key.find('\\')));
  if (root == "HKLM") root = "HKEY_LOCAL_MACHINE";
  if (root == "HKCU") root = "HKEY_CURRENT_USER";
  const size_t below = key.find('\\');
  script.WriteLine("[" + root +
                   (below == std::string_view::npos ? "" : std::string(key.substr(below))) + "]");
  for (const auto& [value, data] : values) {
    script.WriteLine(ScriptString(value) + "=" + ScriptString(data));
  }
  script.Close();
}

std::string ImportLine() {
  return ImportLine(work_files::kRegistryScript);
}

}  // namespace glyphdesk::batch
