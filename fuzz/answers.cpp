// The answers the tool reads back from the interpreter: the one-name checks'
// "dir" output with its mark lines (Path.Txt) and the registry's answer to a
// "reg query" (Reg.Txt).
//
// The first byte of an input chooses what the rest is:
//   even  the text of both answer files, read as they are;
//   odd   names, one a line (printable ASCII and GB2312 characters), each
//         with a byte after it that makes it a file of some size, a folder
//         or nothing in the fonts folder of a drive; the checks of every
//         name and the registry lines of some run in the stand-in
//         interpreter, and their answers are read back.
// Properties: any text gives one answer a check, a present file with its
// size in digits and a name that is the asked one but for letter case; on a
// real drive every check says what is there (the size and the name exactly),
// and a value the registry was given reads back with its data.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/checks.h"
#include "batch/registry_lines.h"
#include "batch/work_files.h"
#include "fuzz_check.h"
#include "host/gbk_rules.h"
#include "moves/font_registration.h"
#include "platform/encoding.h"
#include "standin/context.h"
#include "standin/environment.h"
#include "standin/interpreter.h"
#include "standin/output.h"
#include "standin/setup.h"

namespace glyphdesk::fuzz {
namespace {

namespace fs = std::filesystem;

fs::path base;   // the temporary folder
fs::path drive;  // drive C:'s folder in it

constexpr char kFonts[] = "%windir%\\fonts";
constexpr char kToken[] = "4242-7";

const char* PresenceName(Presence presence) {
  switch (presence) {
    case Presence::kPresent:
      return "present";
    case Presence::kAbsent:
      return "absent";
    case Presence::kFolder:
      return "folder";
    case Presence::kUnknown:
      break;
  }
  return "unknown";
}

std::string Describe(const FileCheck& check) {
  return std::string(PresenceName(check.presence)) + " size [" + std::string(check.size.View()) +
         "] name [" + Shown(check.listed_name) + "] status [" + check.status + "]";
}

void CheckText(std::string_view text) {
  const std::vector<std::string> names = {"a.ttf", "B.TTF", "\xCB\xCE\xCC\xE5.ttc"};
  const std::vector<FileCheck> answers = ReadCheckAnswers(text, kToken, names);
  FUZZ_CHECK(answers.size() == names.size(), "one answer a check", Shown(text));
  for (size_t i = 0; i < names.size(); ++i) {
    const FileCheck& answer = answers[i];
    if (answer.presence != Presence::kPresent) continue;
    const std::string_view size = answer.size.View();
    FUZZ_CHECK(!size.empty() && size.find_first_not_of("0123456789") == std::string_view::npos &&
                   gbk::SameIgnoringCase(answer.listed_name, names[i]),
               "a present file has a size in digits and the name asked for",
               "check " + std::to_string(i) + ": " + Describe(answer) + "\ntext: " + Shown(text));
  }
  (void)ReadQueryAnswer(text, "A (TrueType)");
}

bool NameByte(unsigned char byte) {
  return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') ||
         (byte >= 'a' && byte <= 'z') ||
         std::string_view(" .-_()&%^!',;=+[]{}~@#$`").find(static_cast<char>(byte)) !=
             std::string_view::npos;
}

struct Planted {
  std::string name;  // GBK
  enum class Kind { kFile, kFolder, kNothing } kind;
  size_t size = 0;
};

/// The names of `text`, one a line, each followed by the byte of its kind;
/// a name the folder holds already in some letter case is passed over.
std::vector<Planted> Plan(std::string_view text) {
  std::vector<Planted> planted;
  size_t start = 0;
  while (start < text.size() && planted.size() < 8) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.size() < 2) continue;
    std::string name;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
      const auto byte = static_cast<unsigned char>(line[i]);
      if (byte >= 0x80) {
        // A character of GB2312's first Chinese rows, which are full: every
        // one has a UTF-8 form.
        const auto next = i + 2 < line.size() ? static_cast<unsigned char>(line[++i]) : 0;
        name += static_cast<char>(0xB0 + byte % 0x27);
        name += static_cast<char>(0xA1 + next % 0x5E);
      } else if (NameByte(byte)) {
        name += static_cast<char>(byte);
      }
    }
    // The interpreter drops a name's last dots and blanks, and a name of
    // dots alone is a folder of the path.
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(0, 1);
    // The host folder takes names of up to 255 bytes of UTF-8.
    if (name.empty() || platform::GbkToUtf8(name).size() > 255) continue;
    bool taken = false;
    for (const Planted& other : planted) taken = taken || gbk::SameIgnoringCase(other.name, name);
    if (taken) continue;
    const auto kind_byte = static_cast<unsigned char>(line.back());
    Planted plant{name, Planted::Kind::kFile, static_cast<size_t>(kind_byte) * 37 % 5000};
    if (kind_byte % 4 == 1) plant.kind = Planted::Kind::kFolder;
    if (kind_byte % 4 == 2) plant.kind = Planted::Kind::kNothing;
    planted.push_back(plant);
  }
  return planted;
}

std::optional<standin::Context> FreshDrive() {
  std::error_code error;
  fs::remove_all(drive, error);
  fs::create_directories(drive / "Windows" / "Fonts", error);
  if (chdir(drive.c_str()) != 0) Fail("the drive folder can be entered", drive.string());
  standin::HostSettings settings;
  settings.drive_c = drive.string();
  settings.cwd = drive.string();
  std::string block[] = {"PATH=/nonexistent", "USERNAME=fuzz"};
  char* entries[] = {block[0].data(), block[1].data(), nullptr};
  std::string problem;
  std::optional<standin::Context> context =
      standin::CreateContext(settings, standin::Environment::FromHost(entries), &problem);
  if (!context) Fail("the drive folder can be used", problem);
  context->arguments = {"\"C:\\Open.bat\""};
  context->opener.clear();
  context->opener_from_path = false;
  return context;
}

void Run(standin::Context& context, const std::vector<std::string>& lines) {
  std::string batch = "@echo off\r\n";
  for (const std::string& line : lines) batch += line + "\r\n";
  standin::StringOutput terminal;
  context.out = &terminal;
  context.err = &terminal;
  standin::RunBatch(context, batch, terminal);
}

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void CheckDrive(std::string_view text) {
  const std::vector<Planted> planted = Plan(text);
  if (planted.empty()) return;
  std::optional<standin::Context> context = FreshDrive();
  const fs::path fonts = drive / "Windows" / "Fonts";
  for (const Planted& plant : planted) {
    const fs::path path = fonts / platform::GbkToUtf8(plant.name);
    if (plant.kind == Planted::Kind::kFile) {
      std::ofstream(path, std::ios::binary) << std::string(plant.size, 'f');
    } else if (plant.kind == Planted::Kind::kFolder) {
      std::error_code error;
      fs::create_directory(path, error);
    }
  }

  work_files::WorkNames work_names;
  Checks checks(work_names);
  std::vector<std::string> lines;
  for (const Planted& plant : planted) checks.Ask(kFonts, plant.name, &lines);
  Run(*context, lines);
  const std::vector<FileCheck> answers = checks.Read().All();
  FUZZ_CHECK(answers.size() == planted.size(), "one answer a check", Shown(text));
  for (size_t i = 0; i < planted.size(); ++i) {
    const Planted& plant = planted[i];
    const FileCheck& answer = answers[i];
    bool right = false;
    // Windows carries no longer path: the interpreter refuses it, and the
    // check cannot tell.
    const bool too_long = !gbk::FitsWindowsPath("C:\\Windows\\Fonts\\" + plant.name);
    switch (plant.kind) {
      case Planted::Kind::kFile:
        right = answer.presence == Presence::kPresent &&
                answer.size.View() == std::to_string(plant.size) &&
                answer.listed_name == plant.name;
        break;
      case Planted::Kind::kFolder:
        right = answer.presence == Presence::kFolder;
        break;
      case Planted::Kind::kNothing:
        right = answer.presence == Presence::kAbsent;
        break;
    }
    if (too_long) right = answer.presence == Presence::kUnknown && answer.too_long;
    FUZZ_CHECK(
        right, "a check says what the folder holds",
        "name [" + Shown(plant.name) + "] planted as " +
            (plant.kind == Planted::Kind::kFile
                 ? "a file of " + std::to_string(plant.size) + " bytes"
                 : std::string(plant.kind == Planted::Kind::kFolder ? "a folder" : "nothing")) +
            "\nanswer: " + Describe(answer) + "\nPath.Txt:\n" +
            Shown(ReadFile(drive / work_files::kChecks), 2000));
  }

  // The registry: a value written for every other name, then each asked.
  lines.clear();
  for (size_t i = 0; i < planted.size(); i += 2) {
    lines.push_back(batch::RegisterLine(kFontsKey, planted[i].name + " (TrueType)", planted[i].name,
                                        work_files::kMessages));
  }
  Run(*context, lines);
  for (size_t i = 0; i < planted.size(); ++i) {
    const std::string value = planted[i].name + " (TrueType)";
    std::error_code error;
    fs::remove(drive / work_files::kRegistryAnswer, error);
    Run(*context, QueryLines(value));
    const std::string answer_text = ReadFile(drive / work_files::kRegistryAnswer);
    const RegistryValue answer = ReadQueryAnswer(answer_text, value);
    const bool written = i % 2 == 0;
    FUZZ_CHECK(
        written ? answer.kind == RegistryValue::Kind::kPresent && answer.data == planted[i].name
                : answer.kind == RegistryValue::Kind::kAbsent,
        "the registry's answer says what it was given",
        "value [" + Shown(value) + "] " + (written ? "written" : "not written") + "\nanswer: " +
            (answer.kind == RegistryValue::Kind::kPresent
                 ? "present [" + Shown(answer.data) + "]"
                 : std::string(answer.kind == RegistryValue::Kind::kAbsent ? "absent"
                                                                           : "unknown")) +
            "\nReg.Txt:\n" + Shown(answer_text, 2000));
  }
}

}  // namespace
}  // namespace glyphdesk::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  using namespace glyphdesk::fuzz;
  base = RunFolder("/tmp/glyphdesk-fuzz-answers.XXXXXX");
  drive = base / "drive_c";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyphdesk::fuzz;
  if (size == 0) return 0;
  const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (data[0] & 1) {
    CheckDrive(rest);
  } else {
    CheckText(rest);
  }
  return 0;
}
