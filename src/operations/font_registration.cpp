#include "operations/font_registration.h"

#include "common/folders.h"
#include "common/text_file.h"
#include "common/work_files.h"
#include "host/gbk_rules.h"
#include "operations/refusal_reasons.h"
#include "platform/files.h"
#include "services/command_runner.h"
#include "services/screen_text.h"

namespace glyphdesk {

namespace {

ShortText NotAFontReason() {
  return Gbk(u8"文件不是系统能够加载的字体。");
}
ShortText UnsafeFontNameReason() {
  return Gbk(u8"字体名含有不能写入命令的字符。");
}
ShortText ValueTakenReason() {
  return Gbk(u8"注册表中已有同名字体。");
}
ShortText NotRegisteredReason() {
  return Gbk(u8"字体没有登记到注册表中。");
}
ShortText StillRegisteredReason() {
  return Gbk(u8"字体已移走，但注册表中的登记没有删除。");
}
ShortText InUseReason() {
  return Gbk(u8"字体正在使用中，重新启动电脑后即可删除。");
}
ShortText FolderDeniedReason() {
  return Gbk(u8"需要管理员权限才能写入字体文件夹，没有执行。");
}
ShortText KeyDeniedReason() {
  return Gbk(u8"需要管理员权限才能写入注册表，没有执行。");
}
/// The interpreter's words for a file that another program holds open.
ShortText FileInUseMessage() {
  return Gbk(u8"另一个程序正在使用此文件，进程无法访问。");
}

/// How the registry writes a value's line in the answer of "reg query".
constexpr std::string_view kIndent = "    ";
constexpr std::string_view kStringType = "    REG_SZ    ";
/// The line the query lines close their answer with, before the status.
constexpr std::string_view kAnswerEnd = "end ";

/// The path of the file `name` in `folder` for the platform's font calls:
/// the folder's variables expanded, the name literal. "" when the folder
/// cannot be expanded.
std::string FontPath(std::string_view folder, std::string_view name) {
  const std::string expanded = platform::ExpandPathVariables(folder);
  return expanded.empty() ? expanded : expanded + "\\" + std::string(name);
}

/// Why the system's fonts may not be changed, if they may not.
std::optional<ShortText> AccessRefusal() {
  switch (platform::SystemFontsAccess()) {
    case platform::FontsAccess::kGranted:
      return std::nullopt;
    case platform::FontsAccess::kFolderDenied:
      return FolderDeniedReason();
    case platform::FontsAccess::kKeyDenied:
      break;
  }
  return KeyDeniedReason();
}

/// The facts of the font `name` in `folder`.
platform::FontFileFacts FactsOf(std::string_view folder, std::string_view name) {
  const std::string path = FontPath(folder, name);
  if (path.empty()) return {};
  return platform::ReadFontFile(path, platform::PathVariables::kLiteral);
}

/// Runs `first_lines`, then the query lines of `value`, in one batch and
/// reads the answer; the answer and the messages go afterwards.
RegistryValue QueryValue(std::string_view value, std::vector<std::string> first_lines = {}) {
  for (std::string& line : QueryLines(value)) first_lines.push_back(std::move(line));
  RunBatchLines(first_lines);
  RegistryValue answer;
  if (platform::KindOfName(work_files::kRegistryAnswer) == platform::NameKind::kRegularFile) {
    TextFile file;
    file.Reset(work_files::kRegistryAnswer);
    std::string text, line;
    while (!file.Eof()) {
      file.ReadWholeLine(&line);
      text += line + "\n";
    }
    file.Close();
    answer = ReadQueryAnswer(text, value);
  }
  RunCommandLine(std::string("del ") + work_files::kRegistryAnswer + " " + work_files::kMessages +
                 " 2>nul");
  return answer;
}

/// Writes the value and reads it back in the same batch. True when it is
/// there with `file` as its data.
bool Register(std::string_view value, std::string_view file) {
  const RegistryValue found = QueryValue(value, {RegisterLine(value, file)});
  return found.kind == RegistryValue::Kind::kPresent && found.data == file;
}

/// Removes the value and checks that it is gone. True when it is.
bool Unregister(std::string_view value) {
  return QueryValue(value, {UnregisterLine(value) + " >nul"}).kind == RegistryValue::Kind::kAbsent;
}

/// Why the value `value` cannot be written for the file `file`: another
/// font's value of that name, or no answer.
std::optional<ShortText> ValueRefusal(std::string_view value) {
  switch (QueryValue(value).kind) {
    case RegistryValue::Kind::kAbsent:
      return std::nullopt;
    case RegistryValue::Kind::kPresent:
      return ValueTakenReason();
    case RegistryValue::Kind::kUnknown:
      break;
  }
  return CannotTellReason();
}

/// Loads the font `name` of the fonts folder into the session and tells
/// the running programs.
void Announce(std::string_view name) {
  if (const std::string path = FontPath(kFontsFolder, name); !path.empty()) {
    platform::LoadFontIntoSession(path, platform::PathVariables::kLiteral);
  }
  platform::AnnounceFontChange();
}

}  // namespace

std::optional<std::string> RegistryValueName(const platform::FontFileFacts& facts) {
  if (!facts.loadable || facts.faces.empty()) return std::nullopt;
  std::string value;
  bool all_cff = true;
  for (const platform::FontFace& face : facts.faces) {
    if (!face.name_exact || face.full_name.empty()) return std::nullopt;
    for (const char byte : face.full_name) {
      // A control byte would end the line, a double quote the operand.
      if (static_cast<unsigned char>(byte) < 32 || byte == '"') return std::nullopt;
    }
    if (!value.empty()) value += " & ";
    value += face.full_name;
    all_cff = all_cff && face.outlines == platform::FontOutlines::kCff;
  }
  return value + (all_cff ? " (OpenType)" : " (TrueType)");
}

std::string RegisterLine(std::string_view value, std::string_view file) {
  return "reg add \"" + std::string(kFontsKey) + "\" /v " + QuotedOperand(value) +
         " /t REG_SZ /d " + QuotedOperand(file) + " /f >nul 2>>" + work_files::kMessages;
}

std::string UnregisterLine(std::string_view value) {
  return "reg delete \"" + std::string(kFontsKey) + "\" /v " + QuotedOperand(value) + " /f 2>>" +
         work_files::kMessages;
}

std::vector<std::string> QueryLines(std::string_view value) {
  const std::string answer = work_files::kRegistryAnswer;
  // The status closes the answer, a blank before the redirection so that it
  // is not read as a handle number.
  return {"reg query \"" + std::string(kFontsKey) + "\" /v " + QuotedOperand(value) + " >" +
              answer + " 2>nul",
          "echo " + std::string(kAnswerEnd) + "%errorlevel% >>" + answer};
}

RegistryValue ReadQueryAnswer(std::string_view text, std::string_view value) {
  RegistryValue answer;
  std::optional<std::string> data;
  std::string status;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.remove_suffix(1);
    if (line.substr(0, kAnswerEnd.size()) == kAnswerEnd) {
      status = line.substr(kAnswerEnd.size());
      continue;
    }
    if (line.substr(0, kIndent.size()) != kIndent) continue;
    // The value's own name comes first: a name may hold the type's column
    // itself, so the column is looked for only behind it.
    const std::string_view rest = line.substr(kIndent.size());
    if (!gbk::SameIgnoringCase(rest.substr(0, value.size()), value)) continue;
    if (rest.substr(value.size(), kStringType.size()) != kStringType) continue;
    data = std::string(rest.substr(value.size() + kStringType.size()));
  }
  if (status == "0" && data) {
    answer.kind = RegistryValue::Kind::kPresent;
    answer.data = *data;
  } else if (status == "1" && !data) {
    answer.kind = RegistryValue::Kind::kAbsent;
  }
  return answer;
}

MoveOutcome AddRegisteredFont(std::string_view path, std::string_view name,
                              std::string_view progress) {
  const platform::FontFileFacts facts =
      platform::ReadFontFile(path, platform::PathVariables::kLiteral);
  if (facts.folder) return {false, NotAFileReason()};
  if (!facts.found) return {false, FileNotFoundReason()};
  if (!facts.loadable) return {false, NotAFontReason()};
  const std::optional<std::string> value = RegistryValueName(facts);
  if (!value) return {false, UnsafeFontNameReason()};
  if (std::optional<ShortText> refusal = AccessRefusal()) return {false, *refusal};
  if (std::optional<ShortText> refusal = ValueRefusal(*value)) return {false, *refusal};
  MoveOutcome outcome = AddFontFile(path, name, progress);
  if (!outcome.moved) return outcome;
  if (!Register(*value, name)) {
    // The copy is this action's own file: without its value it goes, so that
    // nothing is left half added.
    RunCommandLine("del " + QuotedPath(kFontsFolder, name) + " 2>nul");
    return {false, NotRegisteredReason()};
  }
  Announce(name);
  return outcome;
}

MoveOutcome DeleteRegisteredFont(std::string_view name) {
  if (std::optional<ShortText> refusal = AccessRefusal()) return {false, *refusal};
  // The value goes only when it names this file: another font's value of the
  // same name stays.
  const std::optional<std::string> value = RegistryValueName(FactsOf(kFontsFolder, name));
  bool registered = false;
  if (value) {
    const RegistryValue found = QueryValue(*value);
    if (found.kind == RegistryValue::Kind::kUnknown) return {false, CannotTellReason()};
    registered =
        found.kind == RegistryValue::Kind::kPresent && gbk::SameIgnoringCase(found.data, name);
  }
  // This program's own loads would keep the file from moving.
  const std::string path = FontPath(kFontsFolder, name);
  const int unloaded =
      path.empty() ? 0 : platform::UnloadFontFromSession(path, platform::PathVariables::kLiteral);
  MoveOutcome outcome = DeleteFont(name);
  if (!outcome.moved) {
    for (int i = 0; i < unloaded; ++i) {
      platform::LoadFontIntoSession(path, platform::PathVariables::kLiteral);
    }
    if (outcome.reason == FileInUseMessage()) outcome.reason = InUseReason();
    return outcome;
  }
  if (registered && !Unregister(*value)) outcome = {false, StillRegisteredReason()};
  platform::AnnounceFontChange();
  return outcome;
}

MoveOutcome RestoreRegisteredFont(std::string_view name) {
  if (std::optional<ShortText> refusal = AccessRefusal()) return {false, *refusal};
  // A kept file that is no font was never registered, and is not now.
  const std::optional<std::string> value = RegistryValueName(FactsOf(kBackupFolder, name));
  if (value) {
    if (std::optional<ShortText> refusal = ValueRefusal(*value)) return {false, *refusal};
  }
  MoveOutcome outcome = RestoreFont(name);
  if (!outcome.moved || !value) return outcome;
  if (!Register(*value, name)) return {false, NotRegisteredReason()};
  Announce(name);
  return outcome;
}

}  // namespace glyphdesk
