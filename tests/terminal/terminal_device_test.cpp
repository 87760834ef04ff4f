// The terminal device as a user meets it: this test binary started again as a
// small program over the device, in a real terminal (tmux) and with a script
// of keys on standard input.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "console/console.h"
#include "platform/console_device.h"
#include "platform/posix/terminal.h"
#include "platform/system.h"

namespace glyphdesk::platform::posix {
namespace {

constexpr char kDriverVariable[] = "GLYPHDESK_TERMINAL_DRIVER";
constexpr char kSttyFileVariable[] = "GLYPHDESK_DRIVER_STTY";

// "①“中”x" in GBK: two symbols of ambiguous width, a wide character, and a
// marker whose column shows whether anything before it shifted.
constexpr char kGbkRow[] = "\xa2\xd9\xa1\xb0\xd6\xd0\xa1\xb1x";

/// The program the tests start: draws three rows, then reads keys and writes
/// their codes on row 4 (Ctrl+L empties the row); "r" hands the terminal to a
/// child process, "o" writes "FIRST" on row 5, clears the screen and draws
/// the same three rows and "SECOND" there, "e" clears the screen and draws
/// only "keys:" on row 3, "q" ends with exit code 7.
[[noreturn]] void RunDriver() {
  Console con(SystemConsole());
  con.HighVideo();
  con.TextColor(15);
  con.TextBackground(0);
  const auto draw_rows = [&con] {
    con.ClrScr();
    con.WriteLn(kGbkRow);
    con.TextColor(12);
    con.Write("red");
    con.TextColor(15);
    con.WriteLn();
    con.WriteLn("keys:");
  };
  draw_rows();
  std::string codes;
  for (;;) {
    con.GotoXY(1, 4);
    const uint8_t key = con.ReadKey();
    if (key == 'q') ExitProcess(7);
    if (key == 'o') {
      con.GotoXY(1, 5);
      con.Write("FIRST");
      draw_rows();
      con.GotoXY(1, 5);
      con.Write("SECOND");
      continue;
    }
    if (key == 'e') {
      con.ClrScr();
      con.GotoXY(1, 3);
      con.Write("keys:");
      continue;
    }
    if (key == 'r') {
      SuspendTerminal();
      // The child notes the terminal's modes, writes a line and waits for
      // the test to have seen it.
      const int status = std::system(
          "stty -a > \"$GLYPHDESK_DRIVER_STTY\"; printf CHILD; "
          "while [ ! -e \"$GLYPHDESK_DRIVER_STTY.seen\" ]; do sleep 0.05; done");
      (void)status;
      ResumeTerminal();
    }
    if (key == 12) {  // Ctrl+L starts the list again
      codes.clear();
      con.GotoXY(1, 4);
      con.Write(std::string(79, ' '));
      continue;
    }
    codes += (codes.empty() ? "" : " ") + std::to_string(key);
    con.GotoXY(1, 4);
    con.Write(codes);
  }
}

// Before main: started as the driver, this binary is the driver and no test.
const bool kIsDriver = [] {
  if (std::getenv(kDriverVariable) == nullptr) return false;
  RunDriver();
}();

std::string SelfPath() {
  char path[4096];
  const ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  return length > 0 ? std::string(path, static_cast<size_t>(length)) : std::string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

/// Runs a shell command and returns its standard output.
std::string Output(const std::string& command) {
  std::string output;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t got = 0;
    while ((got = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, got);
    pclose(pipe);
  }
  return output;
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::stringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class TempFolder {
 public:
  TempFolder() {
    char name[] = "/tmp/glyphdesk-terminal-XXXXXX";
    path_ = mkdtemp(name) ? name : "/tmp";
  }
  ~TempFolder() { std::system(("rm -rf '" + path_ + "'").c_str()); }
  std::string operator/(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

/// A tmux server of its own with one 100 x 30 window running `command`.
class Tmux {
 public:
  explicit Tmux(const std::string& command)
      : socket_("glyphdesk-test-" + std::to_string(getpid())) {
    Run("new-session -d -x 100 -y 30 '" + command + "'");
  }
  ~Tmux() { Run("kill-server"); }

  std::string Run(const std::string& arguments) const {
    return Output("tmux -L " + socket_ + " " + arguments + " 2>/dev/null");
  }
  std::vector<std::string> Screen() const { return Lines(Run("capture-pane -p")); }
  std::string Row(size_t row) const {
    const std::vector<std::string> screen = Screen();
    return row < screen.size() ? screen[row] : std::string();
  }
  std::string Cursor() const { return Run("display -p '#{cursor_x},#{cursor_y}'"); }
  void Key(const std::string& name) const { Run("send-keys " + name); }
  /// Waits up to ten seconds for `done` to hold of the screen.
  bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& done) const {
    for (int i = 0; i < 100; ++i) {
      if (done(Screen())) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
  }
  bool WaitForRow(size_t row, const std::string& text) const {
    return WaitFor(
        [&](const std::vector<std::string>& s) { return row < s.size() && s[row] == text; });
  }
  bool WaitForText(const std::string& text) const {
    return WaitFor([&](const std::vector<std::string>& s) {
      for (const std::string& line : s) {
        if (line.find(text) != std::string::npos) return true;
      }
      return false;
    });
  }

 private:
  std::string socket_;
};

bool HaveTmux() {
  return std::system("command -v tmux > /dev/null 2>&1") == 0;
}

/// The shell command that runs the driver in a terminal and then reports how
/// it ended and whether the terminal is back in its canonical mode.
std::string DriverInTerminal(const TempFolder& folder) {
  // The shell lives on after Ctrl+C (a trap, not an ignored signal, which
  // the driver would inherit).
  return "trap : INT; echo shell output before; env " + std::string(kDriverVariable) + "=1 " +
         kSttyFileVariable + "=" + (folder / "stty.txt") + " " + SelfPath() +
         "; echo EXIT=$?; stty -a | grep -o -- \"-\\?icanon\"; sleep 60";
}

/// What stty said of the canonical mode once the driver had ended:
/// "icanon" when the terminal was put back, "-icanon" when it was not.
std::string CanonicalModeAfterExit(const Tmux& tmux) {
  std::string verdict;
  tmux.WaitFor([&](const std::vector<std::string>& screen) {
    for (const std::string& line : screen) {
      if (line == "icanon" || line == "-icanon") verdict = line;
    }
    return !verdict.empty();
  });
  return verdict;
}

/// Whether `sequence` is a cursor move to a row and column given in full:
/// ESC [ row ; column H.
bool IsAbsoluteMove(std::string_view sequence) {
  if (sequence.size() < 6 || sequence.substr(0, 2) != "\x1b[" || sequence.back() != 'H') {
    return false;
  }
  const std::string_view numbers = sequence.substr(2, sequence.size() - 3);
  const size_t semicolon = numbers.find(';');
  const auto digits = [](std::string_view text) {
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
  };
  return semicolon != std::string_view::npos && digits(numbers.substr(0, semicolon)) &&
         digits(numbers.substr(semicolon + 1));
}

/// Whether the colour sequences right in front of the first `text` in
/// `screen` (as tmux's capture-pane -e writes them) set red, 31 or 91.
bool RedBefore(const std::string& screen, const std::string& text) {
  size_t end = screen.find(text);
  if (end == std::string::npos) return false;
  while (end > 0 && screen[end - 1] == 'm') {
    const size_t start = screen.rfind("\x1b[", end - 1);
    if (start == std::string::npos) return false;
    std::string_view parameters(screen.data() + start + 2, end - 1 - (start + 2));
    while (!parameters.empty()) {
      const size_t semicolon = parameters.find(';');
      const std::string_view parameter = parameters.substr(0, semicolon);
      if (parameter == "31" || parameter == "91") return true;
      parameters.remove_prefix(semicolon == std::string_view::npos ? parameters.size()
                                                                   : semicolon + 1);
    }
    end = start;
  }
  return false;
}

TEST(TerminalDevice, DrawsEveryCellAtItsColumnAndReadsKeysInARealTerminal) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  Tmux tmux(DriverInTerminal(folder));
  ASSERT_TRUE(tmux.WaitForRow(2, "keys:")) << tmux.Run("capture-pane -p");

  // Each symbol of ambiguous width keeps its second cell blank, the wide
  // character takes its two cells, and the marker stands in column 9.
  EXPECT_EQ(tmux.Row(0), "\u2460 \u201c \u4e2d\u201d x");
  EXPECT_EQ(tmux.Row(1), "red");
  EXPECT_EQ(tmux.Cursor(), "0,3\n");
  const std::string coloured = tmux.Run("capture-pane -p -e");
  EXPECT_TRUE(RedBefore(coloured, "red")) << coloured;

  // Each key is sent once the one before it shows, so that a slow run never
  // lets an ESC reach the program together with the next key.
  struct Typed {
    const char* key;  // tmux's name, or -l and the text
    const char* codes;
  };
  const Typed typed[] = {
      {"F2", "0 60"},           {"Up", "0 72"},           {"KPEnter", "0 28"}, {"M-q", "0 16"},
      {"BTab", "0 15"},         {"BSpace", "8"},          {"C-p", "16"},       {"Escape", "27"},
      {"F12", "0 134"},         {"C-F1", "0 94"},         {"S-F3", "0 86"},    {"M-F4", "0 107"},
      {"Home", "0 71"},         {"C-Left", "0 115"},      {"DC", "0 83"},      {"PPage", "0 73"},
      {"-l \u4e2d", "214 208"}, {"-l \u2460", "162 217"},
  };
  for (const Typed& t : typed) {
    tmux.Key("C-l");
    ASSERT_TRUE(tmux.WaitForRow(3, "")) << tmux.Row(3);
    tmux.Run(std::string("send-keys ") + t.key);
    EXPECT_TRUE(tmux.WaitForRow(3, t.codes)) << t.key << ": " << tmux.Row(3);
  }

  // A child process gets the screen; the keys stay in the program's mode,
  // so what is typed meanwhile is neither echoed nor lost. Afterwards the
  // window is drawn again from its cells.
  tmux.Key("C-l");
  ASSERT_TRUE(tmux.WaitForRow(3, "")) << tmux.Row(3);
  tmux.Key("r");
  // The child writes from the top-left corner of a cleared terminal.
  EXPECT_TRUE(tmux.WaitFor([](const std::vector<std::string>& s) {
    return !s.empty() && s[0] == "CHILD" &&
           std::all_of(s.begin() + 1, s.end(),
                       [](const std::string& line) { return line.empty(); });
  })) << tmux.Run("capture-pane -p");
  // Type-ahead: an Enter and a line of keys while the child runs.
  tmux.Key("a");
  tmux.Key("Enter");
  tmux.Key("b");
  tmux.Key("BSpace");
  EXPECT_EQ(tmux.Row(1), "") << "nothing typed is echoed into the child's screen";
  std::ofstream(folder / "stty.txt.seen") << "";
  EXPECT_TRUE(tmux.WaitForRow(3, "114 97 13 98 8")) << tmux.Row(3);
  const std::string stty = ReadFile(folder / "stty.txt");
  EXPECT_NE(stty.find(" -icanon"), std::string::npos) << stty;
  EXPECT_NE(stty.find(" -echo"), std::string::npos) << stty;
  EXPECT_EQ(tmux.Row(0), "\u2460 \u201c \u4e2d\u201d x");
  EXPECT_EQ(tmux.Row(2), "keys:");
  tmux.Key("KPEnter");  // the keypad mode is back too
  EXPECT_TRUE(tmux.WaitForRow(3, "114 97 13 98 8 0 28")) << tmux.Row(3);

  tmux.Key("q");
  ASSERT_TRUE(tmux.WaitForText("EXIT=7")) << tmux.Run("capture-pane -p");
  EXPECT_EQ(CanonicalModeAfterExit(tmux), "icanon");
  // The shell's screen is back as it was: the child's output went with the
  // program's screen.
  const std::string after = tmux.Run("capture-pane -p");
  EXPECT_NE(after.find("shell output before"), std::string::npos) << after;
  EXPECT_EQ(after.find("CHILD"), std::string::npos) << after;
}

TEST(TerminalDevice, ClearsTheCellsOfSymbolsOfAmbiguousWidth) {
  // The symbols are written over cells that curses holds blank; once the row
  // is cleared, nothing of them may stay on the terminal.
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  Tmux tmux(DriverInTerminal(folder));
  ASSERT_TRUE(tmux.WaitForRow(2, "keys:")) << tmux.Run("capture-pane -p");
  ASSERT_EQ(tmux.Row(0), "\u2460 \u201c \u4e2d\u201d x");
  tmux.Key("e");
  EXPECT_TRUE(tmux.WaitForRow(1, "")) << tmux.Run("capture-pane -p");
  EXPECT_TRUE(tmux.WaitForRow(0, "")) << tmux.Run("capture-pane -p");
  tmux.Key("q");
  EXPECT_TRUE(tmux.WaitForText("EXIT=7")) << tmux.Run("capture-pane -p");
}

TEST(TerminalDevice, PutsTheTerminalBackWhenASignalEndsTheProgram) {
  if (!HaveTmux()) GTEST_SKIP() << "tmux is not installed";
  TempFolder folder;
  Tmux tmux(DriverInTerminal(folder));
  ASSERT_TRUE(tmux.WaitForRow(2, "keys:")) << tmux.Run("capture-pane -p");
  tmux.Key("C-c");
  ASSERT_TRUE(tmux.WaitForText("EXIT=130")) << tmux.Run("capture-pane -p");
  EXPECT_EQ(CanonicalModeAfterExit(tmux), "icanon");
}

/// What the driver writes to a terminal of its own (a pseudo-terminal that
/// claims to be an xterm): the first frame is all it writes until it waits for
/// its first key, each further one what it writes after one of `keys` (each
/// sent once the driver has answered the one before and gone quiet), the last
/// one after the "q" that ends it.
std::vector<std::string> DriverFramesOnATerminal(const std::string& keys) {
  int controller = -1;
  const pid_t child = forkpty(&controller, nullptr, nullptr, nullptr);
  if (child < 0) return {};
  if (child == 0) {
    setenv("TERM", "xterm", 1);
    setenv(kDriverVariable, "1", 1);
    const std::string self = SelfPath();
    execl(self.c_str(), self.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  const std::string to_send = keys + "q";
  std::vector<std::string> frames(1);
  for (int waits = 0; waits < 100;) {
    pollfd ready{controller, POLLIN, 0};
    if (poll(&ready, 1, 100) <= 0) {
      ++waits;
      const bool answered = frames.size() == 1 ? frames[0].find("keys:") != std::string::npos
                                               : !frames.back().empty();
      if (answered && frames.size() <= to_send.size() &&
          write(controller, &to_send[frames.size() - 1], 1) == 1) {
        frames.emplace_back();
      }
      continue;
    }
    char buffer[4096];
    const ssize_t got = read(controller, buffer, sizeof buffer);
    if (got <= 0) break;  // the driver has ended
    frames.back().append(buffer, static_cast<size_t>(got));
  }
  close(controller);
  int status = 0;
  waitpid(child, &status, 0);
  return frames;
}

std::string DriverOutputOnATerminal() {
  std::string output;
  for (const std::string& frame : DriverFramesOnATerminal("")) output += frame;
  return output;
}

TEST(TerminalDevice, DrawsOnceBeforeEachKeyReadAndOnlyWhatChanged) {
  const std::vector<std::string> frames = DriverFramesOnATerminal("o");
  ASSERT_EQ(frames.size(), 3u);
  // At the start every row is drawn once, and the screen is not cleared
  // after anything was drawn on it.
  for (const char* text : {"\u4e2d", "red", "keys:"}) {
    const size_t at = frames[0].find(text);
    EXPECT_NE(at, std::string::npos) << text;
    EXPECT_EQ(frames[0].find(text, at + 1), std::string::npos) << text;
  }
  // "o" wrote over its own text and cleared and redrew the rows before the
  // next key read: only the row that ends up different reaches the terminal.
  EXPECT_NE(frames[1].find("SECOND"), std::string::npos) << testing::PrintToString(frames[1]);
  for (const char* text : {"FIRST", "\u4e2d", "red", "keys:", "\x1b[2J", "\x1b[J"}) {
    EXPECT_EQ(frames[1].find(text), std::string::npos)
        << text << " in " << testing::PrintToString(frames[1]);
  }
}

TEST(TerminalDevice, PlacesTheTextAfterASymbolOfAmbiguousWidthByAnAbsoluteMove) {
  // A terminal may draw "①" and "“" one or two columns wide; whatever it
  // does, the next thing drawn must not start where the terminal's cursor
  // happens to be, but at a position given in full.
  const std::string output = DriverOutputOnATerminal();
  int symbols = 0;
  for (std::string_view symbol : {"\u2460", "\u201c", "\u201d"}) {
    for (size_t at = output.find(symbol); at != std::string::npos;
         at = output.find(symbol, at + 1)) {
      ++symbols;
      // The control sequences up to the next printable byte.
      size_t next = at + symbol.size();
      bool moved = false;
      while (next < output.size() && output[next] == '\x1b') {
        size_t end = next + 2;
        while (end < output.size() && !(output[end] >= 0x40 && output[end] <= 0x7E)) ++end;
        moved = moved || IsAbsoluteMove(std::string_view(output).substr(next, end + 1 - next));
        next = end + 1;
      }
      EXPECT_TRUE(moved) << testing::PrintToString(output.substr(at, 40));
    }
  }
  EXPECT_GE(symbols, 3) << testing::PrintToString(output);
}

struct ScriptRun {
  int exit_code = -1;
  std::string output;
  std::string errors;
  std::string log;
};

/// Runs the driver with `keys` as its standard input and files as its
/// standard output and error.
ScriptRun RunScript(const std::string& keys) {
  TempFolder folder;
  { std::ofstream(folder / "keys", std::ios::binary) << keys; }
  const std::string command =
      "env " + std::string(kDriverVariable) + "=1 GLYPHDESK_SCREEN_LOG=" + (folder / "log") + " " +
      SelfPath() + " < " + (folder / "keys") + " > " + (folder / "out") + " 2> " + (folder / "err");
  const int status = std::system(command.c_str());
  ScriptRun run;
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.output = ReadFile(folder / "out");
  run.errors = ReadFile(folder / "err");
  run.log = ReadFile(folder / "log");
  return run;
}

/// The last screen of the log.
std::string LastScreen(const std::string& log) {
  const size_t end = log.rfind("----\n");
  if (end == std::string::npos) return {};
  const size_t start = log.rfind("----\n", end == 0 ? 0 : end - 1);
  return log.substr(start == std::string::npos ? 0 : start + 5,
                    end - (start == std::string::npos ? 0 : start + 5));
}

TEST(TerminalDevice, TakesScriptedKeysAndStopsAtTheirEnd) {
  struct Script {
    std::string keys;
    int exit_code;
    std::string codes;  // row 4 of the last screen logged
  };
  const std::vector<Script> scripts = {
      {"\x1bOQ\xe4\xb8\xadq", 7, "0 60 214 208"},
      {"12\r", 3, "49 50 13"},
      {"\x1b[A", 3, "0 72"},
      {"\x1b", 3, "27"},  // an ESC at the very end is the Escape key
      {"\x1b"
       "1",
       3, "0 120"},  // with a key after it, Alt with that key
      {"", 3, ""},
  };
  for (const Script& script : scripts) {
    const ScriptRun run = RunScript(script.keys);
    const std::string name = testing::PrintToString(script.keys);
    EXPECT_EQ(run.exit_code, script.exit_code) << name;
    EXPECT_EQ(run.output, "") << name << ": nothing is drawn when the output is no terminal";
    EXPECT_EQ(run.errors, script.exit_code == 3 ? "glyphdesk: end of scripted keys\n" : "") << name;
    const std::vector<std::string> screen = Lines(LastScreen(run.log));
    ASSERT_EQ(screen.size(), 23u) << name << "\n" << run.log;
    EXPECT_EQ(screen[0], "\u2460\u201c\u4e2d\u201dx") << name;
    EXPECT_EQ(screen[3], script.codes) << name;
    EXPECT_EQ(screen[22], "cursor: 1,4") << name;
  }
}

TEST(TerminalDevice, ReadsAScriptsEscapeSequenceWholeHoweverSlowlyItComes) {
  TempFolder folder;
  const std::string command =
      "(printf '\\033'; sleep 0.3; printf 'O'; sleep 0.3; printf 'Q') | env " +
      std::string(kDriverVariable) + "=1 GLYPHDESK_SCREEN_LOG=" + (folder / "log") + " " +
      SelfPath() + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3) << status;
  const std::vector<std::string> screen = Lines(LastScreen(ReadFile(folder / "log")));
  ASSERT_GT(screen.size(), 3u);
  EXPECT_EQ(screen[3], "0 60");
}

TEST(TerminalDevice, LogsTheScreenBeforeEveryKeyRead) {
  // "a", both bytes of a GBK character and both codes of F1, each read on its
  // own, and the read that finds the script's end: six entries, each showing
  // the codes read before it.
  const ScriptRun run = RunScript("a\xe4\xb8\xad\x1bOP");
  std::vector<std::string> codes_shown;
  size_t start = 0;
  for (size_t end = run.log.find("----\n"); end != std::string::npos;
       start = end + 5, end = run.log.find("----\n", start)) {
    const std::vector<std::string> screen = Lines(run.log.substr(start, end - start));
    codes_shown.push_back(screen.size() > 3 ? screen[3] : "?");
  }
  EXPECT_EQ(codes_shown, (std::vector<std::string>{"", "97", "97 214", "97 214 208", "97 214 208 0",
                                                   "97 214 208 0 59"}))
      << run.log;
}

}  // namespace
}  // namespace glyphdesk::platform::posix
