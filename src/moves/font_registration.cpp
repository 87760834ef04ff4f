#include "moves/font_registration.h"

#include <algorithm>

#include "batch/command_runner.h"
#include "batch/registry_lines.h"
#include "moves/font_change.h"
#include "moves/refusal_reasons.h"

namespace glyphdesk {

namespace {

ShortText UnsafeFontNameReason() {
  return Gbk(u8"字体名含有不能写入命令的字符。");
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

/// The value `value` of the fonts key of `scope`, naming the file `name`
/// (by its path, for the user's), written once the font arrives. A user's
/// font is not written where a machine font has the value's name. False,
/// with nothing set, when the file's path cannot be told.
bool WriteValue(const std::string& value, std::string_view name, const FontScope& scope,
                PlanStep* step) {
  const std::string data = scope.ValueData(name);
  if (data.empty()) return false;
  PlannedMove* move = &step->move;
  move->registry = PlannedMove::Registry::kWrite;
  move->key = scope.fonts_key;
  move->value = value;
  move->data = data;
  if (scope.IsUser()) {
    step->shadowing_key = MachineFonts().fonts_key;
    step->hidden = MachineValueTakenReason();
  }
  return true;
}

/// Gives `step` the value `value` to write, or its refusal when the value's
/// data cannot be told.
void WriteValueOrRefuse(const std::string& value, std::string_view name, const FontScope& scope,
                        PlanStep* step) {
  if (!WriteValue(value, name, scope, step) && !step->refusal) step->refusal = CannotTellReason();
}

/// Loads the font `name` of the fonts folder of `scope` into the session.
void Announce(std::string_view name, const FontScope& scope) {
  if (const std::string path = FontPath(scope.fonts_folder, name); !path.empty()) {
    platform::LoadFontIntoSession(path, platform::PathVariables::kLiteral);
  }
}

}  // namespace

std::optional<std::string> RegistryValueName(const platform::FontFileFacts& facts) {
  if (!facts.loadable || facts.faces.empty()) return std::nullopt;
  const auto carried = [](std::string_view name) {
    // A control byte would end the line, a double quote the operand.
    return !name.empty() && std::none_of(name.begin(), name.end(), [](char byte) {
      return static_cast<unsigned char>(byte) < 32 || byte == '"';
    });
  };
  if (facts.kind == platform::FontFileKind::kWindowsBitmap) {
    // The module's description, or the face of its first font when it has
    // none; no kind in brackets follows.
    const platform::FontFace& first = facts.faces.front();
    const std::string& value = facts.description.empty() ? first.full_name : facts.description;
    const bool exact = std::all_of(value.begin(), value.end(), [](char byte) {
      return static_cast<unsigned char>(byte) < 0x80;
    });
    if (!exact || !carried(value)) return std::nullopt;
    return value;
  }
  std::string value;
  bool all_cff = true;
  for (const platform::FontFace& face : facts.faces) {
    if (!face.name_exact || !carried(face.full_name)) return std::nullopt;
    if (!value.empty()) value += " & ";
    value += face.full_name;
    all_cff = all_cff && face.outlines == platform::FontOutlines::kCff;
  }
  return value + (all_cff ? " (OpenType)" : " (TrueType)");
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

std::optional<ShortText> AddingRefusal(std::string_view path, std::string* value) {
  const platform::FontFileFacts facts =
      platform::ReadFontFile(path, platform::PathVariables::kLiteral);
  if (facts.folder) return NotAFileReason();
  if (!facts.found) return FileNotFoundReason();
  if (!facts.loadable) return NotLoadableReason(facts.kind);
  const std::optional<std::string> name = RegistryValueName(facts);
  if (!name) return UnsafeFontNameReason();
  *value = *name;
  return std::nullopt;
}

std::vector<MoveOutcome> AddRegisteredFonts(CommandRunner& runner,
                                            const std::vector<AddedFile>& files,
                                            const FontScope& scope) {
  std::vector<MoveOutcome> outcomes(files.size());
  MovePlan plan = AddingPlan(scope);
  std::vector<size_t> planned;
  std::optional<std::optional<ShortText>> denied;  // asked once, when a file gets that far
  for (size_t i = 0; i < files.size(); ++i) {
    const AddedFile& file = files[i];
    std::string value;
    std::optional<ShortText> refusal = file.refusal;
    if (!refusal) refusal = AddingRefusal(file.path, &value);
    if (!refusal) {
      if (!denied) denied = AccessRefusal(scope);
      refusal = *denied;
    }
    if (refusal) {
      outcomes[i] = {false, *refusal};
      continue;
    }
    PlanStep step = AddingStep(runner.work_names(), file.path, file.name, file.progress, scope);
    WriteValueOrRefuse(value, file.name, scope, &step);
    plan.steps.push_back(std::move(step));
    planned.push_back(i);
  }
  if (plan.steps.empty()) return outcomes;
  const std::vector<StepOutcome> done = ExecutePlan(runner, plan);
  for (size_t k = 0; k < planned.size(); ++k) {
    outcomes[planned[k]] = OutcomeOf(done[k]);
    if (!outcomes[planned[k]].moved) continue;
    Announce(plan.steps[k].move.name, scope);
  }
  // The system is told once the caller's action ends (AnnounceFontChanges).
  return outcomes;
}

MoveOutcome AddRegisteredFont(CommandRunner& runner, std::string_view path, std::string_view name,
                              std::string_view progress, const FontScope& scope) {
  AddedFile file;
  file.path = path;
  file.name = name;
  file.progress = progress;
  return AddRegisteredFonts(runner, {file}, scope).front();
}

MoveOutcome DeleteRegisteredFont(CommandRunner& runner, std::string_view name,
                                 const FontScope& scope) {
  if (std::optional<ShortText> refusal = AccessRefusal(scope)) return {false, *refusal};
  PlanStep step = DeletionStep(runner.work_names(), name, scope);
  // The value goes only when it names this file: another font's value of the
  // same name stays.
  if (const std::optional<std::string> value =
          RegistryValueName(FactsOf(scope.fonts_folder, name))) {
    // A value whose data cannot be told is not left behind: the font stays.
    WriteValueOrRefuse(*value, name, scope, &step);
    if (step.move.registry == PlannedMove::Registry::kWrite) {
      step.move.registry = PlannedMove::Registry::kRemove;
      step.shadowing_key.clear();
    }
  }
  // This program's own loads would keep the file from moving.
  const std::string path = step.refusal ? std::string() : FontPath(scope.fonts_folder, name);
  const int unloaded =
      path.empty() ? 0 : platform::UnloadFontFromSession(path, platform::PathVariables::kLiteral);
  MovePlan plan = DeletionPlan(scope);
  plan.steps.push_back(std::move(step));
  MoveOutcome outcome = OutcomeOf(ExecutePlan(runner, plan).front());
  if (outcome.moved) {
    AnnounceFontChanges();
    return outcome;
  }
  for (int i = 0; i < unloaded; ++i) {
    platform::LoadFontIntoSession(path, platform::PathVariables::kLiteral);
  }
  if (outcome.reason == FileInUseMessage()) outcome.reason = InUseReason();
  return outcome;
}

MoveOutcome RestoreRegisteredFont(CommandRunner& runner, std::string_view name,
                                  const FontScope& scope) {
  if (std::optional<ShortText> refusal = AccessRefusal(scope)) return {false, *refusal};
  PlanStep step = RestoringStep(runner.work_names(), name, scope);
  // A kept file that is no font was never registered, and is not now.
  if (const std::optional<std::string> value =
          RegistryValueName(FactsOf(scope.backup_folder, name))) {
    WriteValueOrRefuse(*value, name, scope, &step);
  }
  MovePlan plan = RestoringPlan(scope);
  plan.steps.push_back(std::move(step));
  const MoveOutcome outcome = OutcomeOf(ExecutePlan(runner, plan).front());
  if (outcome.moved) {
    Announce(name, scope);
    AnnounceFontChanges();
  }
  return outcome;
}

RestoreAllOutcome RestoreAllRegisteredFonts(CommandRunner& runner,
                                            const std::vector<std::string>& names,
                                            const FontScope& scope) {
  if (std::optional<ShortText> refusal = AccessRefusal(scope)) {
    RestoreAllOutcome outcome;
    for (const std::string& name : names) {
      outcome.failed_lines.push_back(RestoringLine(name, {false, *refusal}));
    }
    return outcome;
  }
  MovePlan plan = RestoreAllPlan(runner.work_names(), names, scope);
  for (PlanStep& step : plan.steps) {
    const std::string& name = step.move.name;
    if (step.refusal) continue;
    if (const std::optional<std::string> value =
            RegistryValueName(FactsOf(scope.backup_folder, name))) {
      WriteValueOrRefuse(*value, name, scope, &step);
    }
  }
  const std::vector<StepOutcome> outcomes = ExecutePlan(runner, plan);
  for (size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i].kind != StepOutcome::Kind::kMoved) continue;
    Announce(plan.steps[i].move.name, scope);
  }
  if (std::any_of(outcomes.begin(), outcomes.end(), [](const StepOutcome& outcome) {
        return outcome.kind == StepOutcome::Kind::kMoved ||
               outcome.kind == StepOutcome::Kind::kRegistryBehind;
      })) {
    AnnounceFontChanges();
  }
  return RestoreAllSummary(plan, outcomes);
}

}  // namespace glyphdesk
