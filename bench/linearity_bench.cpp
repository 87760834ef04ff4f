// Linearity of every parser of outside bytes: each input shape at 100 KiB
// and at 1 MiB, every run in a child process of its own (as a run of the
// tool meets the input: caches and allocator cold; and a parser that
// recurses or loops may crash or hang there without ending the benchmark),
// and the ratio of the two medians printed beside the target: at most 12
// for ten times the bytes. A 1 MiB case that runs past its time limit is shown
// as at least the limit.
// Usage: glyphdesk_linearity [SECONDS [WORD]]: SECONDS is the limit of one
// case (default 30); with WORD, only the cases whose parser or input holds it.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/listing_reader.h"
#include "common/text_file.h"
#include "console/console.h"
#include "console/path_line_editor.h"
#include "inventory/font_report.h"
#include "inventory/font_table.h"
#include "inventory/listing_parser.h"
#include "platform/encoding.h"
#include "platform/posix/terminal_input.h"
#include "standin/batch_parser.h"
#include "standin/context.h"
#include "standin/environment.h"
#include "standin/interpreter.h"
#include "standin/output.h"
#include "standin/registry.h"
#include "standin/setup.h"
#include "support/virtual_console.h"

namespace glyphdesk {
namespace {

namespace fs = std::filesystem;

constexpr size_t kSmall = 100 << 10;
constexpr size_t kLarge = 1 << 20;
constexpr double kTarget = 12;

/// `unit` repeated up to `size` bytes (whole units only), behind `head`.
std::string Repeated(std::string_view head, std::string_view unit, size_t size) {
  std::string text(head);
  while (text.size() + unit.size() <= size) text += unit;
  return text;
}

/// Numbered lines: `make(i)` for i = 0, 1, ... up to `size` bytes.
std::string NumberedLines(const std::function<std::string(size_t)>& make, size_t size) {
  std::string text;
  for (size_t i = 0;; ++i) {
    const std::string line = make(i);
    if (text.size() + line.size() > size) break;
    text += line;
  }
  return text;
}

void WriteFile(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The parsers, each over an input of any size.

void ListAndReport(const std::string& listing) {
  WriteFile("tmp.txt", listing);
  FontInventory inventory{.table = {}, .computer_name = ShortText("BENCH-PC")};
  TextFile file;
  file.Reset("tmp.txt");
  (void)ParseListing(file, Report::kNumbered, inventory.table);
  file.Close();
  TextFile report;
  report.Rewrite("Delete.New");
  WriteReport(report, inventory, Report::kNumbered, Folder::kFonts);
  report.Close();
}

std::string ListingOf(std::string_view entries_unit, size_t size, bool numbered_names) {
  const std::string heading =
      " Volume in drive C has no label.\r\n Volume Serial Number is 5C2A-91F0\r\n\r\n"
      " Directory of C:\\Windows\\Fonts\r\n\r\n";
  const std::string summary = "            1000 File(s)    123,456,789 bytes\r\n";
  std::string text = heading;
  if (numbered_names) {
    text += NumberedLines(
        [](size_t i) {
          return "2006-11-02  09:30         1,234,567 Font Family " + std::to_string(i) +
                 ".ttf\r\n";
        },
        size - heading.size() - summary.size());
  } else {
    text += std::string(entries_unit);
  }
  return text + summary;
}

void ParseLine(const std::string& line) {
  const auto lookup = [](std::string_view name) -> std::optional<std::string> {
    if (name == "windir") return std::string("C:\\Windows");
    return std::nullopt;
  };
  const std::string expanded = standin::ExpandPercents(line, lookup, {"\"C:\\Open.bat\""});
  (void)standin::EndsWithContinuation(expanded);
  (void)standin::ParseCommandLine(expanded);
}

fs::path bench_drive;

void RunBatch(const std::string& batch) {
  std::error_code error;
  fs::remove_all(bench_drive, error);
  fs::create_directories(bench_drive, error);
  if (chdir(bench_drive.c_str()) != 0) std::exit(3);
  standin::HostSettings settings;
  settings.drive_c = bench_drive.string();
  settings.cwd = bench_drive.string();
  std::string problem;
  std::optional<standin::Context> context =
      standin::CreateContext(settings, standin::Environment(), &problem);
  if (!context) std::exit(3);
  context->confirm = [](std::string_view) { return false; };
  standin::StringOutput terminal;
  context->out = &terminal;
  context->err = &terminal;
  standin::RunBatch(*context, batch, terminal);
}

/// The terminal's bytes as the device reads them: 256 bytes at a time.
void ReadTerminal(const std::string& bytes) {
  platform::posix::TerminalInputParser parser;
  for (size_t at = 0; at < bytes.size(); at += 256) {
    parser.Feed(std::string_view(bytes).substr(at, 256));
    while (parser.HasEvent()) parser.NextEvent();
  }
  parser.Flush();
  while (parser.HasEvent()) parser.NextEvent();
}

/// The terminal's bytes through the console into the path line editor, as
/// the add screen reads them: line after line until the input runs out.
void EditTerminal(const std::string& bytes) {
  platform::posix::TerminalInputParser parser;
  platform::VirtualConsole device;
  for (size_t at = 0; at < bytes.size(); at += 256) {
    parser.Feed(std::string_view(bytes).substr(at, 256));
    while (parser.HasEvent()) device.QueueEvent(parser.NextEvent());
  }
  parser.Flush();
  while (parser.HasEvent()) device.QueueEvent(parser.NextEvent());
  Console console(device);
  try {
    for (;;) (void)ReadPathLine(console, 3);
  } catch (const platform::InputExhausted&) {
  }
}

/// A registry file of numbered values under the fonts key, as the tool
/// leaves it with many fonts registered.
std::string RegistryOf(size_t size) {
  const std::string head =
      "REGEDIT4\n\n[HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts]\n";
  return head + NumberedLines(
                    [](size_t i) {
                      const std::string n = std::to_string(i);
                      return "\"Font " + n + " (TrueType)\"=\"Font " + n + ".ttf\"\n";
                    },
                    size - head.size());
}

/// What one reg add does with the registry file: looks the value up, then
/// merges the line that sets it.
void AddToRegistry(const std::string& store) {
  const std::string key =
      "HKEY_LOCAL_MACHINE\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
  (void)standin::FindRegistryValue(store, key, "New (TrueType)");
  (void)standin::MergeRegistry(store,
                               "REGEDIT4\n\n[" + key + "]\n\"New (TrueType)\"=\"new.ttf\"\n");
}

struct Case {
  const char* parser;
  const char* shape;
  std::function<std::string(size_t)> make;
  std::function<void(const std::string&)> run;
};

std::vector<Case> Cases() {
  const std::string gbk_name = "\xCB\xCE\xCC\xE5 SimSun ";  // GBK
  const std::string utf8_name = "\xE5\xAE\x8B\xE4\xBD\x93 SimSun ";
  return {
      {"listing", "entries", [](size_t n) { return ListingOf("", n, true); }, ListAndReport},
      {"listing", "one long name",
       [](size_t n) {
         return ListingOf(
             "2006-11-02  09:30             1,234 " + std::string(n - 200, 'a') + ".ttf\r\n", n,
             false);
       },
       ListAndReport},
      {"batch line", "quoted, %% and ^",
       [](size_t n) { return Repeated("copy ", "\"C:\\a 100%%.ttf\" ^& b^^c ", n); }, ParseLine},
      {"batch line", "variables",
       [](size_t n) { return Repeated("echo ", "%windir%\\%undefined%", n); }, ParseLine},
      {"batch file", "plain lines",
       [](size_t n) { return Repeated("@echo off\r\n", "echo a b c\r\n", n); }, RunBatch},
      {"batch file", "lines continued by ^",
       [](size_t n) { return Repeated("@echo off\r\n", "echo a^\r\n", n - 4) + "b\r\n"; },
       RunBatch},
      {"batch file", "distinct set variables",
       [](size_t n) {
         return "@echo off\r\n" +
                NumberedLines([](size_t i) { return "set v" + std::to_string(i) + "=x\r\n"; },
                              n - 11);
       },
       RunBatch},
      {"registry file", "distinct values", RegistryOf, AddToRegistry},
      {"registry script", "distinct values", RegistryOf,
       [](const std::string& script) { (void)standin::MergeRegistry("", script); }},
      {"terminal input", "typed text", [](size_t n) { return Repeated("", "abc 123\r", n); },
       ReadTerminal},
      {"terminal input", "ESC run", [](size_t n) { return std::string(n, '\x1b'); }, ReadTerminal},
      {"terminal input", "CSI parameters", [](size_t n) { return Repeated("\x1b[", "1;", n); },
       ReadTerminal},
      {"terminal input", "arrow keys", [](size_t n) { return Repeated("", "\x1b[1;3C\x1b[A", n); },
       ReadTerminal},
      {"terminal input", "paste",
       [](size_t n) {
         return "\x1b[200~" + Repeated("'/tmp/a b.ttf' ", "x", n - 12) + "\x1b[201~";
       },
       ReadTerminal},
      {"line editor", "typed lines", [](size_t n) { return Repeated("", "abc 123\r", n); },
       EditTerminal},
      {"line editor", "paste",
       [](size_t n) {
         return "\x1b[200~" + Repeated("'/tmp/a b.ttf' ", "x", n - 12) + "\x1b[201~\r";
       },
       EditTerminal},
      {"line editor", "paste of breaks, controls",
       [](size_t n) {
         return "\x1b[200~" + Repeated("", "a\r\nb\x10\x1b\n", n - 13) + "\x1b[201~\r";
       },
       EditTerminal},
      {"gbk", "GBK to UTF-8", [=](size_t n) { return Repeated("", gbk_name, n); },
       [](const std::string& text) { (void)platform::GbkToUtf8(text); }},
      {"gbk", "UTF-8 to GBK", [=](size_t n) { return Repeated("", utf8_name, n); },
       [](const std::string& text) { (void)platform::Utf8ToGbk(text); }},
      {"gbk", "UTF-8 to GBK, exactly", [=](size_t n) { return Repeated("", utf8_name, n); },
       [](const std::string& text) { (void)platform::Utf8ToGbkExactly(text); }},
      {"gbk", "case-insensitive equality", [=](size_t n) { return Repeated("", gbk_name, n); },
       [](const std::string& text) { (void)SameIgnoringCase(text, text); }},
  };
}

/// Writes over a buffer twice the size of the processor's last cache, so
/// that a run finds none of its input there. Without this a 100 KiB run
/// finds all of it in the caches, a 1 MiB one little, and the ratio shows
/// the caches' size rather than the parser's work.
void EvictCaches() {
  static std::vector<char> buffer(64 << 20);
  static char round = 0;
  ++round;
  for (size_t i = 0; i < buffer.size(); i += 64) buffer[i] = round;
}

/// One run of `c` over `input` in a child process of its own, from cold
/// caches and a fresh allocator, as a real run of the tool meets them: its
/// seconds, or nothing when it crashed or took longer than `limit` (then
/// `*over` is set).
std::optional<double> RunOnce(const Case& c, const std::string& input, double limit, bool* over) {
  using Clock = std::chrono::steady_clock;
  int pipe_fds[2];
  if (pipe(pipe_fds) != 0) return std::nullopt;
  // In the parent, where the buffer's pages are there already: the child
  // would fault each one in.
  EvictCaches();
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_fds[0]);
    const auto start = Clock::now();
    c.run(input);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    if (write(pipe_fds[1], &seconds, sizeof seconds) != sizeof seconds) _exit(1);
    _exit(0);
  }
  close(pipe_fds[1]);
  const auto start = Clock::now();
  int status = 0;
  for (;;) {
    const pid_t done = waitpid(child, &status, WNOHANG);
    if (done == child) break;
    if (std::chrono::duration<double>(Clock::now() - start).count() > limit) {
      kill(child, SIGKILL);
      waitpid(child, &status, 0);
      *over = true;
      close(pipe_fds[0]);
      return std::nullopt;
    }
    usleep(500);
  }
  double seconds = 0;
  const bool read_whole = read(pipe_fds[0], &seconds, sizeof seconds) == sizeof seconds;
  close(pipe_fds[0]);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !read_whole) return std::nullopt;
  return seconds;
}

/// Measures `c` at `size` bytes: the median of five runs, up to fifteen
/// while they take less than a quarter of a second in all, a single one
/// when it takes over a second. Nothing when a run crashed or took longer
/// than `limit` (then `*over` is set).
std::optional<double> Measure(const Case& c, size_t size, double limit, bool* over) {
  *over = false;
  const std::string input = c.make(size);
  std::vector<double> times;
  double total = 0;
  while (times.empty() ||
         (total < 1 && (times.size() < 5 || (times.size() < 15 && total < 0.25)))) {
    const std::optional<double> seconds = RunOnce(c, input, limit, over);
    if (!seconds) return std::nullopt;
    times.push_back(*seconds);
    total += *seconds;
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

std::string Shown(const std::optional<double>& seconds, bool over, double limit) {
  char text[32];
  if (seconds) {
    std::snprintf(text, sizeof text, "%9.4f s", *seconds);
  } else if (over) {
    std::snprintf(text, sizeof text, ">%7.0f s", limit);
  } else {
    std::snprintf(text, sizeof text, "%11s", "crashed");
  }
  return text;
}

}  // namespace
}  // namespace glyphdesk

int main(int argc, char** argv) {
  using namespace glyphdesk;
  const double limit = argc > 1 ? std::atof(argv[1]) : 30;
  char folder[] = "/tmp/glyphdesk-linearity.XXXXXX";
  if (mkdtemp(folder) == nullptr || chdir(folder) != 0) return 2;
  bench_drive = fs::path(folder) / "drive_c";
  fs::create_directories(fs::path(folder) / "work");
  const fs::path work = fs::path(folder) / "work";

  std::printf("%-16s %-26s %11s %11s %8s %7s\n", "parser", "input", "100 KiB", "1 MiB", "ratio",
              "target");
  int over_target = 0;
  int measured = 0;
  const std::string word = argc > 2 ? argv[2] : "";
  for (const Case& c : Cases()) {
    if (!word.empty() && std::string(c.parser).find(word) == std::string::npos &&
        std::string(c.shape).find(word) == std::string::npos) {
      continue;
    }
    if (chdir(work.c_str()) != 0) return 2;
    bool small_over = false;
    bool large_over = false;
    const std::optional<double> small = Measure(c, kSmall, limit, &small_over);
    const std::optional<double> large = Measure(c, kLarge, limit, &large_over);
    char ratio[32] = "      -";
    bool bad = !small || !large;
    if (small && (large || large_over)) {
      const double r = (large ? *large : limit) / std::max(*small, 1e-9);
      std::snprintf(ratio, sizeof ratio, "%s%6.1f", large ? " " : ">", r);
      bad = bad || r > kTarget;
    }
    over_target += bad;
    ++measured;
    std::printf("%-16s %-26s %s %s %8s %7.0f%s\n", c.parser, c.shape,
                Shown(small, small_over, limit).c_str(), Shown(large, large_over, limit).c_str(),
                ratio, kTarget, bad ? "  OVER" : "");
    std::fflush(stdout);
  }
  std::error_code error;
  fs::remove_all(folder, error);
  std::printf("%d of %d inputs over the target\n", over_target, measured);
  return 0;
}
