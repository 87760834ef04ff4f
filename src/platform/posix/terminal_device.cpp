// The console device of the POSIX side: an 80 x 22 console window that the
// device keeps as cells and draws at the top-left of the terminal through
// ncursesw, with keys from the terminal or, when standard input is not a
// terminal, from a script of key bytes on it.
//
// Every cell is drawn at its own column. A GBK character takes two cells
// whatever width the terminal gives its Unicode form: characters the terminal
// is sure to draw two columns wide go through curses as usual; any other one
// (an "ambiguous" width such as "①" or a curly quote) curses sees as two
// blanks, and the character itself is written over the first of them with
// absolute cursor moves after every update, so that no later cell depends on
// how wide the terminal made it.
//
// Changes only mark rows; the window is drawn once before each key read and
// before a child process takes the terminal, in one update, so the terminal
// never shows a cleared or half-written screen in between.
#include <fcntl.h>
#include <langinfo.h>
#include <locale.h>
#include <poll.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/console_device.h"
#include "platform/posix/terminal.h"
#include "platform/posix/terminal_check.h"
#include "platform/posix/terminal_input.h"
#include "platform/posix/terminal_modes.h"
#include "platform/posix/terminal_screen.h"
#include "platform/posix/write_all.h"
#include "platform/system.h"

namespace glyphdesk::platform {

namespace posix {
namespace {

constexpr int kWidth = kConsoleColumns;
constexpr int kHeight = kConsoleRows;
constexpr unsigned kStartCodePage = 936;
/// How long a terminal may pause inside an escape sequence: a lone ESC is
/// the Escape key once this much time has passed without another byte.
constexpr int kSequencePauseMs = 50;
/// How long a paste may pause before it counts as ended without its end
/// marker: what came is pasted text, and the keys after it are keys again.
constexpr int kPastePauseMs = 500;
constexpr int kEndOfInputExitCode = 3;
/// A terminal that knows bracketed paste brackets what is pasted or dropped
/// onto it, so that the input parser can tell it from typed keys.
constexpr char kBracketedPasteOn[] = "\x1b[?2004h";
constexpr char kBracketedPasteOff[] = "\x1b[?2004l";
constexpr int kNoTerminalExitCode = 1;

/// A terminfo string capability, empty when the terminal has none.
std::string Capability(const char* name) {
  const char* value = tigetstr(const_cast<char*>(name));
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

std::string WithParameters(const std::string& capability, int a, int b = 0) {
  if (capability.empty()) return {};
  const char* text = tiparm(capability.c_str(), a, b);
  return text ? text : "";
}

/// Drawing needs a UTF-8 character type; the user's own comes first.
bool UseUtf8Locale() {
  const auto is_utf8 = [] {
    const char* codeset = nl_langinfo(CODESET);
    return codeset && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
  };
  if (setlocale(LC_CTYPE, "") && is_utf8()) return true;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"}) {
    if (setlocale(LC_CTYPE, name) && is_utf8()) return true;
  }
  return false;
}

/// The one character of a UTF-8 text, or 0.
wchar_t WideCharacter(const std::string& utf8) {
  std::mbstate_t state{};
  wchar_t wide = 0;
  const size_t used = std::mbrtowc(&wide, utf8.data(), utf8.size(), &state);
  if (used == 0 || used > utf8.size() || used != utf8.size()) return 0;
  return wide;
}

class TerminalDevice final : public ConsoleDevice {
 public:
  TerminalDevice();

  ScreenInfo Info() override {
    return ScreenInfo{CellRect{0, 0, kWidth - 1, kHeight - 1}, cursor_, 0x07};
  }
  bool SetCursor(CellPos pos) override;
  void FillCells(CellPos from, int count, char ch, uint8_t attribute) override;
  void WriteCells(CellPos from, std::string_view bytes, uint8_t attribute) override;
  void ScrollUp(const CellRect& window, uint8_t attribute) override;
  unsigned OutputCodePage() override { return code_page_; }
  void SetOutputCodePage(unsigned code_page) override { code_page_ = code_page; }
  InputEvent ReadInput() override;
  void BeforeKeyRead() override;

  void Suspend();
  void Resume();
  /// Puts the terminal back for good: the program is about to end.
  void Restore();

 private:
  /// A glyph that curses is not trusted to place: drawn over its blanks.
  struct Overlay {
    int x;
    std::string utf8;
    uint8_t attribute;
  };

  void EnterModes();
  void EnterRawInput();
  void EnterCurses();
  void MarkAllChanged();
  /// Draws the rows changed since the last time, and places the cursor.
  void Present();
  void DrawRow(int y);
  /// How a console attribute is shown: colours in the ANSI order (-1 when
  /// the terminal has none) and bold for intensity where there are only
  /// eight colours.
  struct Look {
    int foreground = -1;
    int background = -1;
    bool bold = false;
  };
  Look LookOf(uint8_t attribute) const;
  /// The curses colour pair of a look.
  short PairOf(const Look& look);
  /// The terminal's own bytes that switch to a look.
  std::string LookBytes(uint8_t attribute) const;
  /// The terminal's bytes that draw the overlays of the rows just drawn.
  std::string OverlayBytes();
  void LogScreen();
  void ReadMoreInput();
  [[noreturn]] void EndOfInput();

  std::vector<TerminalCell> cells_;
  std::vector<bool> row_changed_;
  std::vector<std::vector<Overlay>> overlays_;
  CellPos cursor_;
  unsigned code_page_ = kStartCodePage;

  const bool input_is_terminal_;
  bool draws_;  // standard output is a terminal curses can drive
  bool in_modes_ = false;
  bool for_good_ = false;
  /// The keys are read raw; that lasts from the first entry to the end.
  bool raw_input_ = false;
  int modes_below_curses_ = 0;
  SCREEN* screen_ = nullptr;
  bool utf8_ = false;
  bool colours_ = false;
  bool sixteen_colours_ = false;
  /// The terminal's strings for attributes and moves, looked up once.
  std::string sgr0_, bold_, setaf_, setab_, cup_;
  /// What DrawRow needs to know of a character beyond ASCII: its wide
  /// character (0 for none) and whether the terminal gives it two columns.
  struct WideForm {
    wchar_t wide;
    bool two_columns;
  };
  std::unordered_map<std::string, WideForm> wide_forms_;
  std::map<int, short> pairs_;
  std::string leave_bytes_;  // curses mode undone from a signal handler
  std::string keypad_on_;
  std::string keypad_off_;
  std::string clear_home_;
  std::string alternate_screen_;
  std::string normal_screen_;
  /// The next update draws everything afresh and switches the keypad mode on:
  /// curses has just been entered, or taken back after a child process.
  bool take_back_ = false;
  struct termios original_input_ {};

  TerminalInputParser parser_;
  bool input_ended_ = false;
  int log_fd_ = -1;
};

TerminalDevice* g_device = nullptr;

TerminalDevice::TerminalDevice()
    : cells_(kWidth * kHeight),
      row_changed_(kHeight, true),
      overlays_(kHeight),
      input_is_terminal_(isatty(STDIN_FILENO)),
      draws_(isatty(STDOUT_FILENO)) {
  // Better no start than a blank or garbled window over commands that run
  // unseen.
  if (const std::string problem = TerminalProblem(input_is_terminal_, draws_); !problem.empty()) {
    WriteAll(STDERR_FILENO, "glyphdesk: " + problem + "\n");
    ExitProcess(kNoTerminalExitCode);
  }
  if (const char* log = std::getenv("GLYPHDESK_SCREEN_LOG"); log && *log) {
    log_fd_ = open(log, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  }
  if (input_is_terminal_ || draws_) {
    InstallRestoringSignalHandlers();
    std::atexit([] { RestoreConsole(); });
  }
  EnterModes();
}

void TerminalDevice::EnterModes() {
  if (in_modes_ || for_good_) return;
  in_modes_ = true;
  if (!raw_input_) {
    EnterRawInput();
    raw_input_ = true;
    modes_below_curses_ = TerminalModes().size();
  }
  EnterCurses();
}

void TerminalDevice::EnterRawInput() {
  if (!input_is_terminal_) return;
  struct termios original {};
  if (tcgetattr(STDIN_FILENO, &original) != 0) return;
  original_input_ = original;
  struct termios raw = original;
  // One key at a time, no echo. Ctrl+C stays the interrupt, as the Windows
  // console keeps it; Ctrl+Z, Ctrl+\, Ctrl+S, Ctrl+Q and Ctrl+V are keys, as
  // they are there.
  raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  raw.c_lflag |= ISIG;
  raw.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  raw.c_cc[VMIN] = 1;
  raw.c_cc[VTIME] = 0;
  raw.c_cc[VQUIT] = _POSIX_VDISABLE;
  raw.c_cc[VSUSP] = _POSIX_VDISABLE;
  tcsetattr(STDIN_FILENO, TCSANOW, &raw);
  ModeStack::Undo undo;
  undo.undo = [this] { tcsetattr(STDIN_FILENO, TCSANOW, &original_input_); };
  undo.termios_fd = STDIN_FILENO;
  undo.termios = original;
  TerminalModes().Push(std::move(undo));
}

void TerminalDevice::EnterCurses() {
  if (!draws_) return;
  if (screen_ == nullptr) {
    utf8_ = UseUtf8Locale();
    screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
      // The terminal passed the check at start; this is the same answer late.
      TerminalModes().RestoreAll();
      const char* term = std::getenv("TERM");
      WriteAll(STDERR_FILENO, std::string("glyphdesk: cannot draw on this terminal (TERM=") +
                                  (term ? term : "") + ")\n");
      ExitProcess(kNoTerminalExitCode);
    }
    set_term(screen_);
    typeahead(-1);
    leaveok(stdscr, FALSE);
    scrollok(stdscr, FALSE);
    idlok(stdscr, FALSE);
    curs_set(1);
    // The keypad's own sequences (keypad Enter as ESC O M) where the
    // terminal has them. Keys are read byte by byte, never through curses.
    keypad(stdscr, TRUE);
    colours_ = has_colors();
    if (colours_) {
      start_color();
      sixteen_colours_ = COLORS >= 16;
    }
    sgr0_ = Capability("sgr0");
    bold_ = Capability("bold");
    setaf_ = Capability("setaf");
    setab_ = Capability("setab");
    cup_ = Capability("cup");
    keypad_on_ = Capability("smkx");
    keypad_off_ = Capability("rmkx");
    clear_home_ = Capability("clear");
    alternate_screen_ = Capability("smcup");
    normal_screen_ = Capability("rmcup");
    leave_bytes_ = sgr0_ + Capability("cnorm") + keypad_off_ + kBracketedPasteOff +
                   WithParameters(cup_, LINES - 1, 0) + Capability("rmcup");
  }
  ModeStack::Undo undo;
  undo.undo = [this] {
    endwin();
    WriteAll(STDOUT_FILENO, keypad_off_ + kBracketedPasteOff);
  };
  undo.fd = STDOUT_FILENO;
  undo.signal_bytes = leave_bytes_;
  TerminalModes().Push(std::move(undo));
  // The next update, before the next key read, takes the terminal back.
  take_back_ = true;
  MarkAllChanged();
}

void TerminalDevice::Suspend() {
  if (!in_modes_) return;
  Present();
  in_modes_ = false;
  // Only the screen is handed over. The keys stay in the program's mode, no
  // echo and no line editing, so that keys typed while the child runs wait
  // in the terminal, in order, and are read afterwards, and none is echoed
  // into what the child writes.
  TerminalModes().RestoreDownTo(modes_below_curses_);
  // The child writes from the top-left corner of a clean terminal, on the
  // terminal's other screen where it has one, so that what the child writes
  // is gone with the program and the shell's own screen comes back as it was.
  if (!draws_) return;
  WriteAll(STDOUT_FILENO, alternate_screen_ + clear_home_);
  // The program may end while the child has the screen, from a signal that
  // waited for the batch file: the shell's own screen comes back then too.
  // Taking the terminal back leaves the screen to curses.
  ModeStack::Undo undo;
  undo.undo = [this] {
    if (for_good_) WriteAll(STDOUT_FILENO, normal_screen_);
  };
  undo.fd = STDOUT_FILENO;
  undo.signal_bytes = normal_screen_;
  TerminalModes().Push(std::move(undo));
}

void TerminalDevice::Resume() {
  if (!in_modes_ && !for_good_) TerminalModes().RestoreDownTo(modes_below_curses_);
  EnterModes();
}

void TerminalDevice::Restore() {
  for_good_ = true;
  in_modes_ = false;
  raw_input_ = false;
  TerminalModes().RestoreAll();
}

void TerminalDevice::MarkAllChanged() {
  row_changed_.assign(kHeight, true);
}

bool TerminalDevice::SetCursor(CellPos pos) {
  if (pos.x < 0 || pos.y < 0 || pos.x >= kWidth || pos.y >= kHeight) return false;
  cursor_ = pos;
  return true;
}

void TerminalDevice::FillCells(CellPos from, int count, char ch, uint8_t attribute) {
  if (from.x < 0 || from.y < 0 || from.x >= kWidth || from.y >= kHeight) return;
  const int start = from.y * kWidth + from.x;
  const int end = std::min(start + std::max(count, 0), kWidth * kHeight);
  for (int i = start; i < end; ++i) cells_[i] = TerminalCell{ch, attribute};
  for (int y = start / kWidth; y <= (end - 1) / kWidth && y < kHeight; ++y) row_changed_[y] = true;
}

void TerminalDevice::WriteCells(CellPos from, std::string_view bytes, uint8_t attribute) {
  if (from.x < 0 || from.y < 0 || from.x >= kWidth || from.y >= kHeight || bytes.empty()) return;
  const int start = from.y * kWidth + from.x;
  const int end = std::min(start + static_cast<int>(bytes.size()), kWidth * kHeight);
  for (int i = start; i < end; ++i) cells_[i] = TerminalCell{bytes[i - start], attribute};
  for (int y = start / kWidth; y <= (end - 1) / kWidth; ++y) row_changed_[y] = true;
}

void TerminalDevice::ScrollUp(const CellRect& window, uint8_t attribute) {
  const int left = std::max(window.left, 0);
  const int right = std::min(window.right, kWidth - 1);
  const int top = std::max(window.top, 0);
  const int bottom = std::min(window.bottom, kHeight - 1);
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      cells_[y * kWidth + x] =
          y < bottom ? cells_[(y + 1) * kWidth + x] : TerminalCell{' ', attribute};
    }
    row_changed_[y] = true;
  }
}

TerminalDevice::Look TerminalDevice::LookOf(uint8_t attribute) const {
  const int foreground = attribute & 0x0F;
  const int background = (attribute >> 4) & 0x0F;
  Look look;
  if (!colours_) {
    look.bold = foreground & 8;
    return look;
  }
  look.foreground = AnsiColour(foreground);
  look.background = AnsiColour(background);
  if (sixteen_colours_) {
    look.foreground += (foreground & 8) ? 8 : 0;
    look.background += (background & 8) ? 8 : 0;
  } else {
    look.bold = foreground & 8;  // eight colours: intensity as bold
  }
  return look;
}

short TerminalDevice::PairOf(const Look& look) {
  if (look.foreground < 0) return 0;
  const int key = look.foreground * 16 + look.background;
  auto found = pairs_.find(key);
  if (found == pairs_.end()) {
    // Pairs are made as colours are first used; past the terminal's number
    // of pairs its default colours have to do.
    const int next = static_cast<int>(pairs_.size()) + 1;
    short pair = 0;
    if (next < COLOR_PAIRS &&
        init_pair(static_cast<short>(next), static_cast<short>(look.foreground),
                  static_cast<short>(look.background)) == OK) {
      pair = static_cast<short>(next);
    }
    found = pairs_.emplace(key, pair).first;
  }
  return found->second;
}

std::string TerminalDevice::LookBytes(uint8_t attribute) const {
  const Look look = LookOf(attribute);
  std::string bytes = sgr0_;
  if (look.bold) bytes += bold_;
  if (look.foreground >= 0) {
    bytes += WithParameters(setaf_, look.foreground);
    bytes += WithParameters(setab_, look.background);
  }
  return bytes;
}

void TerminalDevice::DrawRow(int y) {
  const std::vector<Overlay> before = std::move(overlays_[y]);
  overlays_[y].clear();
  const int visible = std::min(kWidth, COLS);
  for (const Glyph& glyph : RowGlyphs(&cells_[y * kWidth], kWidth)) {
    if (glyph.column >= visible) break;
    const Look look = LookOf(glyph.attribute);
    const attr_t attrs = look.bold ? A_BOLD : A_NORMAL;
    const short pair = PairOf(look);
    const auto put = [&](int x, wchar_t wide) {
      wchar_t text[2] = {wide, 0};
      cchar_t cell;
      setcchar(&cell, text, attrs, pair, nullptr);
      mvwadd_wch(stdscr, y, x, &cell);
    };
    if (glyph.utf8.size() == 1) {
      put(glyph.column, static_cast<unsigned char>(glyph.utf8[0]));
      continue;
    }
    auto form = wide_forms_.find(glyph.utf8);
    if (form == wide_forms_.end()) {
      const wchar_t found = utf8_ ? WideCharacter(glyph.utf8) : 0;
      form =
          wide_forms_.emplace(glyph.utf8, WideForm{found, found != 0 && wcwidth(found) == 2}).first;
    }
    const wchar_t wide = form->second.wide;
    const bool fits = glyph.column + glyph.width <= visible;
    if (wide != 0 && fits && glyph.width == 2 && form->second.two_columns) {
      put(glyph.column, wide);
      continue;
    }
    for (int x = glyph.column; x < glyph.column + glyph.width && x < visible; ++x) put(x, L' ');
    if (wide == 0) {
      put(glyph.column, L'?');  // no UTF-8 to show it with
    } else if (fits) {
      overlays_[y].push_back(Overlay{glyph.column, glyph.utf8, glyph.attribute});
    }
  }
  // curses holds the cells under a symbol for the blanks it was given, so it
  // does not write a blank there again: where a symbol stood and a blank
  // stands now, the blank is written over it.
  for (const Overlay& old : before) {
    if (old.utf8 == " ") continue;  // a blank written once is on the terminal
    for (int x = old.x; x < old.x + 2 && x < visible; ++x) {
      const TerminalCell& cell = cells_[y * kWidth + x];
      if (cell.ch == ' ') overlays_[y].push_back(Overlay{x, " ", cell.attribute});
    }
  }
}

void TerminalDevice::Present() {
  if (!draws_ || !in_modes_) return;
  // After endwin curses does not switch the keypad mode (nor bracketed
  // paste) on again by itself.
  const bool take_back = take_back_;
  take_back_ = false;
  if (take_back) clearok(curscr, TRUE);
  const int rows = std::min(kHeight, LINES);
  bool redrawn = false;
  for (int y = 0; y < kHeight; ++y) {
    if (!row_changed_[y]) continue;
    row_changed_[y] = false;
    if (y < rows) {
      DrawRow(y);
      redrawn = true;
    }
  }
  wmove(stdscr, std::min(cursor_.y, rows - 1), std::min(cursor_.x, std::min(kWidth, COLS) - 1));
  wnoutrefresh(stdscr);
  doupdate();
  std::string bytes = redrawn ? OverlayBytes() : std::string();
  if (take_back) bytes += keypad_on_ + kBracketedPasteOn;
  WriteAll(STDOUT_FILENO, bytes);
}

std::string TerminalDevice::OverlayBytes() {
  // curses leaves the terminal in plain attributes after an update; the
  // overlays leave it so too, and the cursor where curses put it.
  std::string bytes;
  const std::string& cup = cup_;
  for (int y = 0; y < kHeight; ++y) {
    for (const Overlay& overlay : overlays_[y]) {
      bytes += WithParameters(cup, y, overlay.x);
      bytes += LookBytes(overlay.attribute);
      bytes += overlay.utf8;
    }
  }
  if (bytes.empty()) return bytes;
  bytes += sgr0_;
  int y = 0;
  int x = 0;
  getyx(stdscr, y, x);
  bytes += WithParameters(cup, y, x);
  return bytes;
}

void TerminalDevice::LogScreen() {
  if (log_fd_ < 0) return;
  WriteAll(log_fd_, ScreenLogEntry(cells_, kWidth, cursor_));
}

void TerminalDevice::BeforeKeyRead() {
  Present();
  LogScreen();
}

InputEvent TerminalDevice::ReadInput() {
  // The events of one key come together; before the next key the program
  // waits, however many of the script's bytes one read already brought.
  if (!parser_.HasEvent() || parser_.NextStartsKey()) Present();
  while (!parser_.HasEvent()) ReadMoreInput();
  return parser_.NextEvent();
}

void TerminalDevice::ReadMoreInput() {
  if (input_ended_) EndOfInput();
  // A script's bytes are taken as they come: whether ESC starts a sequence is
  // decided by the bytes that follow, never by time.
  const bool pause_counts = input_is_terminal_ && parser_.Waiting();
  pollfd ready{STDIN_FILENO, POLLIN, 0};
  const int pause = parser_.InPaste() ? kPastePauseMs : kSequencePauseMs;
  const int waited = poll(&ready, 1, pause_counts ? pause : -1);
  if (waited == 0) {
    parser_.Flush();
    return;
  }
  if (waited < 0) {
    // A resized terminal: curses takes the new size in the next update.
    if (errno == EINTR && draws_ && in_modes_) {
      doupdate();
      clearok(curscr, TRUE);
      MarkAllChanged();
      Present();
    }
    return;
  }
  char buffer[4096];
  const ssize_t got = read(STDIN_FILENO, buffer, sizeof buffer);
  if (got > 0) {
    parser_.Feed(std::string_view(buffer, static_cast<size_t>(got)));
    return;
  }
  if (got < 0 && (errno == EINTR || errno == EAGAIN)) return;
  input_ended_ = true;
  parser_.Flush();
}

void TerminalDevice::EndOfInput() {
  RestoreConsole();
  WriteAll(STDERR_FILENO, input_is_terminal_ ? "glyphdesk: the terminal sent no more keys\n"
                                             : "glyphdesk: end of scripted keys\n");
  ExitProcess(kEndOfInputExitCode);
}

}  // namespace

void SuspendTerminal() {
  if (g_device) g_device->Suspend();
}

void ResumeTerminal() {
  if (g_device) g_device->Resume();
}

}  // namespace posix

ConsoleDevice& SystemConsole() {
  // Never destroyed: the terminal is put back from atexit and signal
  // handlers, which may run after static objects are gone.
  static posix::TerminalDevice* device = [] {
    auto* made = new posix::TerminalDevice;
    posix::g_device = made;
    return made;
  }();
  return *device;
}

void RestoreConsole() {
  if (posix::g_device) posix::g_device->Restore();
}

}  // namespace glyphdesk::platform
