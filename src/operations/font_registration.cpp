#include "operations/font_registration.h"

#include <set>

#include "batch/registry_lines.h"
#include "batch/work_files.h"
#include "common/folders.h"
#include "common/text_file.h"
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

std::vector<RegistryValue> ReadAnswerFile(const std::vector<std::string>& values) {
  return batch::ReadQueryAnswerFile(values);
}

RegistryValue ReadAnswerFile(std::string_view value) {
  return ReadAnswerFile(std::vector<std::string>{std::string(value)})[0];
}

bool HoldsFile(const RegistryValue& found, std::string_view file) {
  return found.kind == RegistryValue::Kind::kPresent && gbk::SameIgnoringCase(found.data, file);
}

/// The registry's part of one move: the value asked for in the batch of the
/// move's checks, changed in the batch that puts the font under its name
/// (only once it took the name) and read back at that batch's end.
class RegistryHooks : public MoveHooks {
 public:
  RegistryHooks(std::optional<std::string> value, std::string_view name)
      : value_(std::move(value)), name_(name) {}

  void AddCheckLines(std::vector<std::string>* lines) override {
    if (!value_) return;
    for (std::string& line : QueryLines(*value_)) lines->push_back(std::move(line));
  }

  const char* WorkFile() const override { return work_files::kRegistryAnswer; }

 protected:
  /// The answer before the move; kUnknown when no value was asked.
  RegistryValue before_;
  /// The answer at the end of the move's batch.
  RegistryValue after_;
  std::optional<std::string> value_;
  std::string name_;

  /// Reads the answer before the move; true when there is one.
  bool ReadBefore() {
    before_ = ReadAnswerFile(*value_);
    return before_.kind != RegistryValue::Kind::kUnknown;
  }
  void AddReadBack(std::vector<std::string>* after) const {
    for (std::string& line : QueryLines(*value_)) after->push_back(std::move(line));
  }
};

/// Adding and restoring: the value is written when no font has it; one that
/// names this file already is this font's own.
class RegisterHooks : public RegistryHooks {
 public:
  using RegistryHooks::RegistryHooks;

  std::optional<ShortText> Prepare(std::vector<std::string>* placed,
                                   std::vector<std::string>* after) override {
    if (!value_) return std::nullopt;
    if (!ReadBefore()) return CannotTellReason();
    if (HoldsFile(before_, name_)) return std::nullopt;
    if (before_.kind == RegistryValue::Kind::kPresent) return ValueTakenReason();
    writes_ = true;
    placed->push_back(RegisterLine(*value_, name_));
    AddReadBack(after);
    return std::nullopt;
  }

  void Settle(bool took_name, MoveOutcome* outcome, std::vector<std::string>* tidy) override {
    if (!writes_) return;
    after_ = ReadAnswerFile(*value_);
    // The value was not there before the move: one that names this file now,
    // or an answer that did not arrive, is taken for the move's own.
    const bool written = HoldsFile(after_, name_) || after_.kind == RegistryValue::Kind::kUnknown;
    if (outcome->moved && HoldsFile(after_, name_)) return;
    if (written) tidy->push_back(UnregisterLine(*value_));
    if (!outcome->moved) return;
    // The font stands under its name without its value.
    if (delete_unregistered_ && took_name) {
      // The copy is this action's own file: without its value it goes, so
      // that nothing is left half added.
      tidy->push_back("del " + QuotedPath(kFontsFolder, name_) + " 2>nul");
    }
    *outcome = {false, NotRegisteredReason()};
  }

  void Record(PlannedMove* move) const override {
    if (!writes_) return;
    move->registry = PlannedMove::Registry::kWrite;
    move->key = kFontsKey;
    move->value = *value_;
    move->data = name_;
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
      registered_ = HoldsFile(before_, name_);
    }
    if (registered_) {
      placed->push_back(UnregisterLine(*value_));
      AddReadBack(after);
    }
    // This program's own loads would keep the file from moving.
    path_ = FontPath(kFontsFolder, name_);
    unloaded_ = path_.empty()
                    ? 0
                    : platform::UnloadFontFromSession(path_, platform::PathVariables::kLiteral);
    return std::nullopt;
  }

  void Record(PlannedMove* move) const override {
    if (!registered_) return;
    move->registry = PlannedMove::Registry::kRemove;
    move->key = kFontsKey;
    move->value = *value_;
    move->data = before_.data;
  }

  void Settle(bool, MoveOutcome* outcome, std::vector<std::string>* tidy) override {
    if (registered_) after_ = ReadAnswerFile(*value_);
    if (!outcome->moved) {
      for (int i = 0; i < unloaded_; ++i) {
        platform::LoadFontIntoSession(path_, platform::PathVariables::kLiteral);
      }
      // The value goes with the file only: one that went without it comes back.
      if (registered_ && after_.kind == RegistryValue::Kind::kAbsent) {
        tidy->push_back(RegisterLine(*value_, before_.data));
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

void WriteRegistryScript(const std::vector<std::pair<std::string, std::string>>& values) {
  batch::WriteRegistryScript(kFontsKey, values);
}

std::string ImportLine() {
  return batch::ImportLine();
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
  return batch::RegisterLine(kFontsKey, value, file, work_files::kMessages);
}

std::string UnregisterLine(std::string_view value) {
  return batch::UnregisterLine(kFontsKey, value, work_files::kMessages);
}

std::vector<std::string> QueryLines(std::string_view value) {
  return QueryLines(std::vector<std::string>{std::string(value)});
}

std::vector<std::string> QueryLines(const std::vector<std::string>& values) {
  return batch::QueryLines(kFontsKey, values);
}

RegistryValue ReadQueryAnswer(std::string_view text, std::string_view value) {
  return batch::ReadQueryAnswers(text, {std::string(value)})[0];
}

std::vector<RegistryValue> ReadQueryAnswers(std::string_view text,
                                            const std::vector<std::string>& values) {
  return batch::ReadQueryAnswers(text, values);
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
  RegisterHooks hooks(value, name);
  hooks.delete_unregistered_ = true;
  const MoveOutcome outcome = AddFontFile(path, name, progress, &hooks);
  if (outcome.moved) Announce(name);
  return outcome;
}

MoveOutcome DeleteRegisteredFont(std::string_view name) {
  if (std::optional<ShortText> refusal = AccessRefusal()) return {false, *refusal};
  // The value goes only when it names this file: another font's value of the
  // same name stays.
  UnregisterHooks hooks(RegistryValueName(FactsOf(kFontsFolder, name)), name);
  const MoveOutcome outcome = DeleteFont(name, &hooks);
  if (outcome.moved) platform::AnnounceFontChange();
  return outcome;
}

MoveOutcome RestoreRegisteredFont(std::string_view name) {
  if (std::optional<ShortText> refusal = AccessRefusal()) return {false, *refusal};
  // A kept file that is no font was never registered, and is not now.
  RegisterHooks hooks(RegistryValueName(FactsOf(kBackupFolder, name)), name);
  const MoveOutcome outcome = RestoreFont(name, &hooks);
  if (outcome.moved) Announce(name);
  return outcome;
}

RestoreAllOutcome RestoreAllRegisteredFonts(const std::vector<std::string>& names) {
  RestoreAllOutcome outcome;
  const auto refuse = [&outcome](std::string_view name, const ShortText& reason) {
    outcome.failed_lines.push_back(RestoringLine(name, {false, reason}));
  };
  if (std::optional<ShortText> refusal = AccessRefusal()) {
    for (const std::string& name : names) refuse(name, *refusal);
    return outcome;
  }
  // Every value asked in one batch; a font whose value another file holds,
  // or an earlier font of this list, stays kept, so that none is replaced.
  std::vector<std::optional<std::string>> values;
  std::vector<std::string> asked;
  values.reserve(names.size());
  for (const std::string& name : names) {
    values.push_back(RegistryValueName(FactsOf(kBackupFolder, name)));
    if (values.back()) asked.push_back(*values.back());
  }
  std::vector<RegistryValue> found;
  if (!asked.empty()) {
    RunBatchLines(QueryLines(asked));
    found = ReadAnswerFile(asked);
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
    const RegistryValue& answer = found[next_answer++];
    if (!taken.insert(gbk::UpperAscii(*values[i])).second) {
      refuse(names[i], ValueTakenReason());
    } else if (HoldsFile(answer, names[i])) {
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
          values.emplace_back(*writes[i], moving[i]);
        }
        if (written.empty()) return;
        WriteRegistryScript(values);
        lines->push_back(ImportLine());
        lines->push_back(batch::DeleteLine({work_files::kRegistryScript}));
        for (std::string& line : QueryLines(written)) lines->push_back(std::move(line));
      },
      [&](size_t i, PlannedMove* move) {
        if (!writes[i]) return;
        move->registry = PlannedMove::Registry::kWrite;
        move->key = kFontsKey;
        move->value = *writes[i];
        move->data = moving[i];
      });
  if (!written.empty()) {
    const std::vector<RegistryValue> now = ReadAnswerFile(written);
    for (size_t k = 0; k < registering.size(); ++k) {
      const std::string& name = moving[registering[k]];
      if (HoldsFile(now[k], name)) {
        if (const std::string path = FontPath(kFontsFolder, name); !path.empty()) {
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
