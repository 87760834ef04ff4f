#include "operations/font_registration.h"

#include <set>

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
ShortText UserFolderDeniedReason() {
  return Gbk(u8"无法写入当前用户的字体文件夹，没有执行。");
}
ShortText UserKeyDeniedReason() {
  return Gbk(u8"无法写入当前用户的注册表，没有执行。");
}
ShortText MachineValueTakenReason() {
  return Gbk(u8"系统字体库中已有同名字体。");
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

/// Appends the query lines of `values` under `key` to `lines`; with
/// `fresh` the first answer starts Reg.Txt afresh, else all go behind the
/// answers already there.
void AppendQueryLines(const std::vector<std::string>& values, std::string_view key, bool fresh,
                      std::vector<std::string>* lines) {
  const std::string answer = work_files::kRegistryAnswer;
  for (const std::string& value : values) {
    // The status closes each answer, a blank before the redirection so that
    // it is not read as a handle number.
    lines->push_back("reg query \"" + std::string(key) + "\" /v " + QuotedOperand(value) +
                     (fresh ? " >" : " >>") + answer + " 2>nul");
    lines->push_back("echo " + std::string(kAnswerEnd) + "%errorlevel% >>" + answer);
    fresh = false;
  }
}

/// The path of the file `name` in `folder` for the platform's font calls:
/// the folder's variables expanded, the name literal. "" when the folder
/// cannot be expanded.
std::string FontPath(std::string_view folder, std::string_view name) {
  const std::string expanded = platform::ExpandPathVariables(folder);
  return expanded.empty() ? expanded : expanded + "\\" + std::string(name);
}

/// Why the fonts of `scope` may not be changed, if they may not.
std::optional<ShortText> AccessRefusal(const FontScope& scope) {
  const bool user = scope.IsUser();
  switch (user ? platform::UserFontsAccess() : platform::SystemFontsAccess()) {
    case platform::FontsAccess::kGranted:
      return std::nullopt;
    case platform::FontsAccess::kFolderDenied:
      return user ? UserFolderDeniedReason() : FolderDeniedReason();
    case platform::FontsAccess::kKeyDenied:
      break;
  }
  return user ? UserKeyDeniedReason() : KeyDeniedReason();
}

/// The facts of the font `name` in `folder`.
platform::FontFileFacts FactsOf(std::string_view folder, std::string_view name) {
  const std::string path = FontPath(folder, name);
  if (path.empty()) return {};
  return platform::ReadFontFile(path, platform::PathVariables::kLiteral);
}

/// The answers Reg.Txt holds now to the queries of `values`, in their
/// order; kUnknown for each when it is not a file of the program's.
std::vector<RegistryValue> ReadAnswerFile(const std::vector<std::string>& values) {
  std::string text;
  if (platform::KindOfName(work_files::kRegistryAnswer) == platform::NameKind::kRegularFile) {
    TextFile file;
    file.Reset(work_files::kRegistryAnswer);
    std::string line;
    while (!file.Eof()) {
      file.ReadWholeLine(&line);
      text += line + "\n";
    }
    file.Close();
  }
  return ReadQueryAnswers(text, values);
}

bool HoldsFile(const RegistryValue& found, std::string_view file) {
  return found.kind == RegistryValue::Kind::kPresent && gbk::SameIgnoringCase(found.data, file);
}

/// The registry's part of one move: the value asked for in the batch of the
/// move's checks, changed in the batch that puts the font under its name
/// (only once it took the name) and read back at that batch's end.
/// When a user's font is put in, the value of the machine's key is asked
/// too, behind the scope's own.
class RegistryHooks : public MoveHooks {
 public:
  RegistryHooks(std::optional<std::string> value, std::string_view name, const FontScope& scope)
      : value_(std::move(value)), name_(name), data_(scope.ValueData(name)), scope_(scope) {}

  void AddCheckLines(std::vector<std::string>* lines) override {
    if (!value_) return;
    for (std::string& line : QueryLines(*value_, scope_.fonts_key))
      lines->push_back(std::move(line));
    if (AsksMachine()) AppendQueryLines({*value_}, kMachineFontsKey, false, lines);
  }

  const char* WorkFile() const override { return work_files::kRegistryAnswer; }

 protected:
  /// The answer before the move; kUnknown when no value was asked.
  RegistryValue before_;
  /// For a user's font: the machine key's answer before the move.
  RegistryValue machine_;
  /// The answer at the end of the move's batch.
  RegistryValue after_;
  std::optional<std::string> value_;
  std::string name_;
  /// The data of the font's value: its file name, or its path.
  std::string data_;
  const FontScope& scope_;
  /// The move puts the font in, rather than taking it out.
  bool puts_in_ = false;

  bool AsksMachine() const { return puts_in_ && scope_.IsUser(); }
  /// Reads the answer before the move; true when there is one.
  bool ReadBefore() {
    const std::vector<std::string> asked(AsksMachine() ? 2 : 1, *value_);
    const std::vector<RegistryValue> found = ReadAnswerFile(asked);
    before_ = found[0];
    if (AsksMachine()) machine_ = found[1];
    return before_.kind != RegistryValue::Kind::kUnknown &&
           (!AsksMachine() || machine_.kind != RegistryValue::Kind::kUnknown);
  }
  RegistryValue ReadAfter() const { return ReadAnswerFile({*value_})[0]; }
  void AddReadBack(std::vector<std::string>* after) const {
    for (std::string& line : QueryLines(*value_, scope_.fonts_key)) {
      after->push_back(std::move(line));
    }
  }
};

/// Adding and restoring: the value is written when no font has it; one that
/// names this file already is this font's own.
class RegisterHooks : public RegistryHooks {
 public:
  RegisterHooks(std::optional<std::string> value, std::string_view name, const FontScope& scope)
      : RegistryHooks(std::move(value), name, scope) {
    puts_in_ = true;
  }

  std::optional<ShortText> Prepare(std::vector<std::string>* placed,
                                   std::vector<std::string>* after) override {
    if (!value_) return std::nullopt;
    if (data_.empty() || !ReadBefore()) return CannotTellReason();
    if (machine_.kind == RegistryValue::Kind::kPresent) return MachineValueTakenReason();
    if (HoldsFile(before_, data_)) return std::nullopt;
    if (before_.kind == RegistryValue::Kind::kPresent) return ValueTakenReason();
    writes_ = true;
    placed->push_back(RegisterLine(*value_, data_, scope_.fonts_key));
    AddReadBack(after);
    return std::nullopt;
  }

  void Settle(bool took_name, MoveOutcome* outcome, std::vector<std::string>* tidy) override {
    if (!writes_) return;
    after_ = ReadAfter();
    // The value was not there before the move: one that names this file now,
    // or an answer that did not arrive, is taken for the move's own.
    const bool written = HoldsFile(after_, data_) || after_.kind == RegistryValue::Kind::kUnknown;
    if (outcome->moved && HoldsFile(after_, data_)) return;
    if (written) tidy->push_back(UnregisterLine(*value_, scope_.fonts_key) + " >nul");
    if (!outcome->moved) return;
    // The font stands under its name without its value.
    if (delete_unregistered_ && took_name) {
      // The copy is this action's own file: without its value it goes, so
      // that nothing is left half added.
      tidy->push_back("del " + QuotedPath(scope_.fonts_folder, name_) + " 2>nul");
    }
    *outcome = {false, NotRegisteredReason()};
  }

  /// Whether a font that took its name but not its value goes again.
  bool delete_unregistered_ = false;

 private:
  bool writes_ = false;
};

/// Deleting: the value goes once the file has left, and only when it names
/// this file.
class UnregisterHooks : public RegistryHooks {
 public:
  using RegistryHooks::RegistryHooks;

  std::optional<ShortText> Prepare(std::vector<std::string>* placed,
                                   std::vector<std::string>* after) override {
    if (value_) {
      if (!ReadBefore()) return CannotTellReason();
      registered_ = HoldsFile(before_, data_);
    }
    if (registered_) {
      placed->push_back(UnregisterLine(*value_, scope_.fonts_key) + " >nul");
      AddReadBack(after);
    }
    // This program's own loads would keep the file from moving.
    path_ = FontPath(scope_.fonts_folder, name_);
    unloaded_ = path_.empty()
                    ? 0
                    : platform::UnloadFontFromSession(path_, platform::PathVariables::kLiteral);
    return std::nullopt;
  }

  void Settle(bool, MoveOutcome* outcome, std::vector<std::string>* tidy) override {
    if (registered_) after_ = ReadAfter();
    if (!outcome->moved) {
      for (int i = 0; i < unloaded_; ++i) {
        platform::LoadFontIntoSession(path_, platform::PathVariables::kLiteral);
      }
      // The value goes with the file only: one that went without it comes back.
      if (registered_ && after_.kind == RegistryValue::Kind::kAbsent) {
        tidy->push_back(RegisterLine(*value_, before_.data, scope_.fonts_key));
      }
      if (outcome->reason == FileInUseMessage()) outcome->reason = InUseReason();
      return;
    }
    if (registered_ && after_.kind != RegistryValue::Kind::kAbsent) {
      *outcome = {false, StillRegisteredReason()};
    }
  }

 private:
  bool registered_ = false;
  std::string path_;
  int unloaded_ = 0;
};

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

/// Writes into Reg.Txt the script that gives each value (name, file) its
/// file under the fonts key.
void WriteRegistryScript(const std::vector<std::pair<std::string, std::string>>& values,
                         const FontScope& scope) {
  TextFile script;
  script.Rewrite(work_files::kRegistryAnswer);
  script.WriteLine("REGEDIT4");
  script.WriteLine("");
  const std::string_view key = scope.fonts_key;
  script.WriteLine("[" + std::string(scope.script_root) + std::string(key.substr(key.find('\\'))) +
                   "]");
  for (const auto& [value, file] : values) {
    script.WriteLine(ScriptString(value) + "=" + ScriptString(file));
  }
  script.Close();
}

/// The line that imports that script, silently.
std::string ImportLine() {
  return std::string("regedit /s ") + work_files::kRegistryAnswer;
}

/// Loads the font `name` of the fonts folder of `scope` into the session
/// and tells the running programs.
void Announce(std::string_view name, const FontScope& scope) {
  if (const std::string path = FontPath(scope.fonts_folder, name); !path.empty()) {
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

std::string RegisterLine(std::string_view value, std::string_view data, std::string_view key) {
  return "reg add \"" + std::string(key) + "\" /v " + QuotedOperand(value) + " /t REG_SZ /d " +
         QuotedOperand(data) + " /f >nul 2>>" + work_files::kMessages;
}

std::string UnregisterLine(std::string_view value, std::string_view key) {
  return "reg delete \"" + std::string(key) + "\" /v " + QuotedOperand(value) + " /f 2>>" +
         work_files::kMessages;
}

std::vector<std::string> QueryLines(std::string_view value, std::string_view key) {
  return QueryLines(std::vector<std::string>{std::string(value)}, key);
}

std::vector<std::string> QueryLines(const std::vector<std::string>& values, std::string_view key) {
  std::vector<std::string> lines;
  AppendQueryLines(values, key, true, &lines);
  return lines;
}

RegistryValue ReadQueryAnswer(std::string_view text, std::string_view value) {
  return ReadQueryAnswers(text, {std::string(value)})[0];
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

MoveOutcome AddRegisteredFont(std::string_view path, std::string_view name,
                              std::string_view progress, const FontScope& scope) {
  const platform::FontFileFacts facts =
      platform::ReadFontFile(path, platform::PathVariables::kLiteral);
  if (facts.folder) return {false, NotAFileReason()};
  if (!facts.found) return {false, FileNotFoundReason()};
  if (!facts.loadable) return {false, NotAFontReason()};
  const std::optional<std::string> value = RegistryValueName(facts);
  if (!value) return {false, UnsafeFontNameReason()};
  if (std::optional<ShortText> refusal = AccessRefusal(scope)) return {false, *refusal};
  RegisterHooks hooks(value, name, scope);
  hooks.delete_unregistered_ = true;
  const MoveOutcome outcome = AddFontFile(path, name, progress, &hooks, scope);
  if (outcome.moved) Announce(name, scope);
  return outcome;
}

MoveOutcome DeleteRegisteredFont(std::string_view name, const FontScope& scope) {
  if (std::optional<ShortText> refusal = AccessRefusal(scope)) return {false, *refusal};
  // The value goes only when it names this file: another font's value of the
  // same name stays.
  UnregisterHooks hooks(RegistryValueName(FactsOf(scope.fonts_folder, name)), name, scope);
  const MoveOutcome outcome = DeleteFont(name, &hooks, scope);
  if (outcome.moved) platform::AnnounceFontChange();
  return outcome;
}

MoveOutcome RestoreRegisteredFont(std::string_view name, const FontScope& scope) {
  if (std::optional<ShortText> refusal = AccessRefusal(scope)) return {false, *refusal};
  // A kept file that is no font was never registered, and is not now.
  RegisterHooks hooks(RegistryValueName(FactsOf(scope.backup_folder, name)), name, scope);
  const MoveOutcome outcome = RestoreFont(name, &hooks, scope);
  if (outcome.moved) Announce(name, scope);
  return outcome;
}

RestoreAllOutcome RestoreAllRegisteredFonts(const std::vector<std::string>& names,
                                            const FontScope& scope) {
  RestoreAllOutcome outcome;
  const auto refuse = [&outcome](std::string_view name, const ShortText& reason) {
    outcome.failed_lines.push_back(RestoringLine(name, {false, reason}));
  };
  if (std::optional<ShortText> refusal = AccessRefusal(scope)) {
    for (const std::string& name : names) refuse(name, *refusal);
    return outcome;
  }
  // Every value asked in one batch; a font whose value another file holds,
  // or an earlier font of this list, stays kept, so that none is replaced.
  std::vector<std::optional<std::string>> values;
  std::vector<std::string> asked;
  values.reserve(names.size());
  for (const std::string& name : names) {
    values.push_back(RegistryValueName(FactsOf(scope.backup_folder, name)));
    if (values.back()) asked.push_back(*values.back());
  }
  // A user's font is asked of the machine's key too, the answers behind
  // those of the user's.
  std::vector<RegistryValue> found, machine;
  if (!asked.empty()) {
    std::vector<std::string> lines = QueryLines(asked, scope.fonts_key);
    if (scope.IsUser()) AppendQueryLines(asked, kMachineFontsKey, false, &lines);
    RunBatchLines(lines);
    std::vector<std::string> read = asked;
    if (scope.IsUser()) read.insert(read.end(), asked.begin(), asked.end());
    found = ReadAnswerFile(read);
    machine.assign(found.begin() + static_cast<std::ptrdiff_t>(asked.size()), found.end());
    found.resize(asked.size());
  }
  std::vector<std::string> moving;
  std::vector<std::optional<std::string>> writes;  // the value each moving font writes
  std::set<std::string> taken;
  size_t next_answer = 0;
  for (size_t i = 0; i < names.size(); ++i) {
    if (!values[i]) {
      moving.push_back(names[i]);
      writes.emplace_back();
      continue;
    }
    const size_t at = next_answer++;
    const RegistryValue& answer = found[at];
    const std::string data = scope.ValueData(names[i]);
    if (!taken.insert(gbk::UpperAscii(*values[i])).second) {
      refuse(names[i], ValueTakenReason());
    } else if (scope.IsUser() && machine[at].kind != RegistryValue::Kind::kAbsent) {
      refuse(names[i], machine[at].kind == RegistryValue::Kind::kUnknown
                           ? CannotTellReason()
                           : MachineValueTakenReason());
    } else if (data.empty()) {
      refuse(names[i], CannotTellReason());
    } else if (HoldsFile(answer, data)) {
      moving.push_back(names[i]);
      writes.emplace_back();
    } else if (answer.kind == RegistryValue::Kind::kAbsent) {
      moving.push_back(names[i]);
      writes.push_back(values[i]);
    } else {
      refuse(names[i], answer.kind == RegistryValue::Kind::kUnknown ? CannotTellReason()
                                                                    : ValueTakenReason());
    }
  }
  // The values of the fonts that took their names are written in the batch
  // that ends the moves, all by one import of a script (a "reg add" each
  // would cost a process, and rewrite the whole key, per font), and read
  // back there; the answer file goes with the other work files on the way
  // out.
  std::vector<size_t> registering;
  std::vector<std::string> written;
  RestoreAllOutcome moved = RestoreAllFonts(
      moving,
      [&](const std::vector<size_t>& took_name, std::vector<std::string>* lines) {
        std::vector<std::pair<std::string, std::string>> values;
        for (const size_t i : took_name) {
          if (!writes[i]) continue;
          registering.push_back(i);
          written.push_back(*writes[i]);
          values.emplace_back(*writes[i], scope.ValueData(moving[i]));
        }
        if (written.empty()) return;
        WriteRegistryScript(values, scope);
        lines->push_back(ImportLine());
        for (std::string& line : QueryLines(written, scope.fonts_key)) {
          lines->push_back(std::move(line));
        }
      },
      scope);
  if (!written.empty()) {
    const std::vector<RegistryValue> now = ReadAnswerFile(written);
    for (size_t k = 0; k < registering.size(); ++k) {
      const std::string& name = moving[registering[k]];
      if (HoldsFile(now[k], scope.ValueData(name))) {
        if (const std::string path = FontPath(scope.fonts_folder, name); !path.empty()) {
          platform::LoadFontIntoSession(path, platform::PathVariables::kLiteral);
        }
        continue;
      }
      --moved.moved;
      refuse(name, NotRegisteredReason());
    }
  }
  platform::AnnounceFontChange();
  outcome.moved = moved.moved;
  outcome.taken = moved.taken;
  outcome.stuck = moved.stuck;
  for (ShortText& line : moved.failed_lines) outcome.failed_lines.push_back(std::move(line));
  return outcome;
}

}  // namespace glyphdesk
