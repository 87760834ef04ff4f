#include "screens/add_screen.h"

#include <algorithm>
#include <optional>

#include "batch/command_runner.h"
#include "common/short_text.h"
#include "console/console.h"
#include "console/path_line_editor.h"
#include "console/screen_text.h"
#include "host/gbk_rules.h"
#include "moves/font_change.h"
#include "moves/font_moves.h"
#include "moves/font_registration.h"
#include "moves/path_rules.h"
#include "platform/font_files.h"
#include "screens/entered_paths.h"

namespace glyphdesk {

namespace {

bool IsFirstOfTwoBytes(char byte) {
  return gbk::IsLeadByte(static_cast<unsigned char>(byte));
}

// The texts of the screen.
ShortText Instruction(int line) {
  switch (line) {
    case 1:
      return Gbk(u8"①若 微软雅黑.TFF 字体在E盘，则输入“E:\\微软雅黑.TFF”");
    case 2:
      return Gbk(u8"②软件支持字体文件的拖动");
    case 3:
      return Gbk(u8"③软件不确认文件路径的合法性");
    case 4:
      return Gbk(u8"④按 Ctrl+P 组合键返回主页面");
    case 5:
      return Gbk(u8"⑤按 Enter 回车 键确认加载");
    default:
      return Gbk(u8"请输入（拖动）待添加字体的位置与名称：");
  }
}
constexpr int kInstructionLines = 6;

// The status lines fit in the row; only the file name is cut when a line
// would be wider, so that what the line says of it stays readable.
ShortText AddedLine(std::string_view name, const FontScope& scope) {
  return FittedAround(Gbk(u8"成功将 "), name,
                      Gbk(u8" 字体加入") + Gbk(scope.library_name) + Gbk(u8"！"), kRowWidth);
}
ShortText NotAddedLine(std::string_view name, const ShortText& reason, const FontScope& scope) {
  return FittedAround(Gbk(u8"未能将 "), name,
                      Gbk(u8" 字体加入") + Gbk(scope.library_name) + Gbk(u8"：") + reason,
                      kRowWidth);
}
ShortText AllAddedLine(size_t count, const FontScope& scope) {
  return Gbk(u8"成功将 ") + std::to_string(count) + Gbk(u8" 个字体加入") + Gbk(scope.library_name) +
         Gbk(u8"！");
}
ShortText SomeAddedLine(size_t added, size_t not_added, std::string_view first_name,
                        const ShortText& first_reason) {
  return FittedAround(Gbk(u8"已加入 ") + std::to_string(added) + Gbk(u8" 个字体，") +
                          std::to_string(not_added) + Gbk(u8" 个未加入（"),
                      first_name, Gbk(u8"：") + first_reason + Gbk(u8"）"), kRowWidth);
}
ShortText LineCutLine() {
  return Gbk(u8"输入过长（超过 1 MB），没有加入任何字体。");
}

/// The position behind the last path separator of `path` (0 when none),
/// stepping over two-byte characters whole.
size_t NameStart(std::string_view path) {
  size_t start = 0;
  if (path.size() >= 2 && path[1] == ':' && !IsFirstOfTwoBytes(path[0])) start = 2;
  for (size_t i = 0; i < path.size(); ++i) {
    if (IsFirstOfTwoBytes(path[i])) {
      ++i;
    } else if (path[i] == '\\' || path[i] == '/') {
      start = i + 1;
    }
  }
  return start;
}

/// The rules a typed path is held to, in the order they are tried.
const PathRules& TypedPathRules() {
  static const PathRules kRules = {
      {PathRule::kNamesAFile, PathRule::kFitsLength, PathRule::kNoControlByte,
       PathRule::kWholeCharacters, PathRule::kNoWildcard, PathRule::kNameFits},
      kMostPathBytes,
      Gbk(u8"路径超过 255 字节。"),
  };
  return kRules;
}

struct Outcome {
  std::string name;
  bool added = false;
  ShortText reason;
};

/// Copies the files of one entered line into the fonts folder of `scope`,
/// all in one
/// plan: each unless a file of its name is there already, each with its own
/// outcome. Several files show how far the copying has come.
std::vector<Outcome> AddFonts(CommandRunner& runner, const std::vector<std::string>& paths,
                              const FontScope& scope) {
  std::vector<AddedFile> files;
  for (const std::string& path : paths) {
    AddedFile& file = files.emplace_back();
    file.path = path;
    file.name = FileNameOf(path);
    file.refusal = PathRefusal(path, file.name, TypedPathRules());
    if (paths.size() > 1) {
      file.progress =
          (Gbk(u8"正在加入 ") + std::to_string(files.size()) + "/" + std::to_string(paths.size()))
              .Str();
    }
  }
  const std::vector<MoveOutcome> copies = AddRegisteredFonts(runner, files, scope);
  std::vector<Outcome> outcomes;
  for (size_t i = 0; i < files.size(); ++i) {
    outcomes.push_back({files[i].name, copies[i].moved, copies[i].reason});
  }
  return outcomes;
}

/// The status line after the paths of one entered line.
ShortText StatusOf(const std::vector<Outcome>& outcomes, const FontScope& scope) {
  if (outcomes.size() == 1) {
    const Outcome& only = outcomes.front();
    return only.added ? AddedLine(only.name, scope) : NotAddedLine(only.name, only.reason, scope);
  }
  const auto added = static_cast<size_t>(
      std::count_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.added; }));
  if (added == outcomes.size()) return AllAddedLine(added, scope);
  const Outcome& first =
      *std::find_if(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return !o.added; });
  return SomeAddedLine(added, outcomes.size() - added, first.name, first.reason);
}

/// The screen down to the entry row: row 1 holds the line of the last
/// addition once there is one, and the instructions and the entry row move
/// one lower then.
void DrawScreen(Console& con, const std::optional<ShortText>& status) {
  con.ClrScr();
  if (status) con.WriteLn(*status);
  for (int line = 1; line <= kInstructionLines; ++line) con.WriteLn(Instruction(line));
}

/// Tells the system of the fonts a line added. When that takes a moment
/// (a font cache brought up to date), the screen shows the line's outcome
/// meanwhile, and its entry row what the program waits for; keys typed
/// meanwhile wait, as they do while a batch file runs.
void AnnounceAdded(Console& con, const ShortText& status) {
  if (!platform::RefreshesFontCache()) {
    AnnounceFontChanges();
    return;
  }
  DrawScreen(con, status);
  con.Write(FontCacheNotice());
  con.ShowWhileWaiting();
  AnnounceFontChangesUnderScreen();
}

}  // namespace

std::string FileNameOf(std::string_view path) {
  return std::string(path.substr(NameStart(path)));
}

void AddFontsScreen(Io& io, const FontScope& scope) {
  Console& con = io.console;
  // Every line entered here reads its files as fonts; what that needs is
  // readied while the user types the first.
  platform::PrepareFontReading();
  std::optional<ShortText> status;
  for (;;) {
    DrawScreen(con, status);
    // The path is typed on the row below the instructions.
    const int instructions_top = status ? 2 : 1;
    const PathLine entered = ReadPathLine(con, instructions_top + kInstructionLines);
    if (entered.abandoned) return;
    if (entered.cut) {
      // The line is not what was typed: copying any of it could take a cut
      // path for the file.
      status = LineCutLine();
    } else if (std::optional<ShortText> refusal = RefusalOfEntry(entered)) {
      // No command could carry the entry as it was given.
      status = *refusal;
    } else {
      const std::vector<std::string> paths = PathsOfLine(entered.text);
      // An empty entry copies nothing and leaves the screen as it was.
      if (paths.empty()) continue;
      const std::vector<Outcome> outcomes = AddFonts(io.runner, paths, scope);
      status = StatusOf(outcomes, scope);
      // The system takes the fonts of the line in at once, after its last
      // batch file.
      if (std::any_of(outcomes.begin(), outcomes.end(), [](const Outcome& o) { return o.added; })) {
        AnnounceAdded(con, *status);
      }
    }
  }
}

}  // namespace glyphdesk
