// The console device of the POSIX side: an 80 x 22 console window that the
// device keeps as cells (terminal_cells.h) and draws at the top-left of the
// terminal through ncursesw (terminal_painter.h), with keys from the terminal
// or, when standard input is not a terminal, from a script of key bytes on it
// (terminal_keyboard.h), each screen logged where GLYPHDESK_SCREEN_LOG asks
// (terminal_screen.h). This file holds the terminal's modes: what the
// program changes, how it hands the terminal to a child process and takes it
// back, and how it puts it back for good.
//
// Changes only mark rows; the window is drawn once before each key read and
// before a child process takes the terminal, in one update, so the terminal
// never shows a cleared or half-written screen in between.
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/console_device.h"
#include "platform/posix/terminal.h"
#include "platform/posix/terminal_cells.h"
#include "platform/posix/terminal_check.h"
#include "platform/posix/terminal_keyboard.h"
#include "platform/posix/terminal_modes.h"
#include "platform/posix/terminal_painter.h"
#include "platform/posix/terminal_screen.h"
#include "platform/posix/write_all.h"
#include "platform/system.h"

namespace glyphdesk::platform {

namespace posix {
namespace {

constexpr unsigned kStartCodePage = 936;
constexpr int kNoTerminalExitCode = 1;

class TerminalDevice final : public ConsoleDevice {
 public:
  TerminalDevice();

  ScreenInfo Info() override {
    return ScreenInfo{CellRect{0, 0, CellGrid::kWidth - 1, CellGrid::kHeight - 1}, grid_.cursor(),
                      0x07};
  }
  bool SetCursor(CellPos pos) override { return grid_.SetCursor(pos); }
  void FillCells(CellPos from, int count, char ch, uint8_t attribute) override {
    grid_.Fill(from, count, ch, attribute);
  }
  void WriteCells(CellPos from, std::string_view bytes, uint8_t attribute) override {
    grid_.Write(from, bytes, attribute);
  }
  void ScrollUp(const CellRect& window, uint8_t attribute) override {
    grid_.ScrollUp(window, attribute);
  }
  unsigned OutputCodePage() override { return code_page_; }
  void SetOutputCodePage(unsigned code_page) override { code_page_ = code_page; }
  InputEvent ReadInput() override;
  void BeforeKeyRead() override;
  void ShowWhileWaiting() override { BeforeKeyRead(); }

  void Suspend();
  void Resume();
  /// Puts the terminal back for good: the program is about to end.
  void Restore();

 private:
  void EnterModes();
  void EnterRawInput();
  void EnterCurses();
  /// Draws the rows changed since the last time, and places the cursor.
  void Present();

  CellGrid grid_;
  unsigned code_page_ = kStartCodePage;
  const bool input_is_terminal_;
  const bool draws_;  // standard output is a terminal curses can drive
  bool in_modes_ = false;
  bool for_good_ = false;
  /// The keys are read raw; that lasts from the first entry to the end.
  bool raw_input_ = false;
  int modes_below_curses_ = 0;
  bool curses_started_ = false;
  struct termios original_input_ {};
  TerminalPainter painter_;
  TerminalKeyboard keyboard_;
  ScreenLog log_;
};

TerminalDevice* g_device = nullptr;

TerminalDevice::TerminalDevice()
    : input_is_terminal_(isatty(STDIN_FILENO)),
      draws_(isatty(STDOUT_FILENO)),
      keyboard_(input_is_terminal_) {
  // Better no start than a blank or garbled window over commands that run
  // unseen.
  if (const std::string problem = TerminalProblem(input_is_terminal_, draws_); !problem.empty()) {
    WriteAll(STDERR_FILENO, "glyphdesk: " + problem + "\n");
    ExitProcess(kNoTerminalExitCode);
  }
  log_.Open();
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
  if (!curses_started_) {
    if (!painter_.Start()) {
      // The terminal passed the check at start; this is the same answer late.
      TerminalModes().RestoreAll();
      const char* term = std::getenv("TERM");
      WriteAll(STDERR_FILENO, std::string("glyphdesk: cannot draw on this terminal (TERM=") +
                                  (term ? term : "") + ")\n");
      ExitProcess(kNoTerminalExitCode);
    }
    curses_started_ = true;
  }
  ModeStack::Undo undo;
  undo.undo = [this] { painter_.Leave(); };
  undo.fd = STDOUT_FILENO;
  undo.signal_bytes = painter_.leave_bytes();
  TerminalModes().Push(std::move(undo));
  // The next update, before the next key read, takes the terminal back.
  painter_.TakeBack(grid_);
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
  WriteAll(STDOUT_FILENO, painter_.HandOverBytes());
  // The program may end while the child has the screen, from a signal that
  // waited for the batch file: the shell's own screen comes back then too.
  // Taking the terminal back leaves the screen to curses.
  ModeStack::Undo undo;
  undo.undo = [this] {
    if (for_good_) WriteAll(STDOUT_FILENO, painter_.shell_screen_bytes());
  };
  undo.fd = STDOUT_FILENO;
  undo.signal_bytes = painter_.shell_screen_bytes();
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

void TerminalDevice::Present() {
  if (draws_ && in_modes_) painter_.Present(grid_);
}

void TerminalDevice::BeforeKeyRead() {
  Present();
  log_.Append(grid_.cells(), CellGrid::kWidth, grid_.cursor());
}

InputEvent TerminalDevice::ReadInput() {
  // The events of one key come together; before the next key the program
  // waits, however many of the script's bytes one read already brought.
  if (!keyboard_.HasEvent() || keyboard_.NextStartsKey()) Present();
  while (!keyboard_.HasEvent()) {
    // A resized terminal: curses takes the new size in the next update.
    if (!keyboard_.ReadMore() && draws_ && in_modes_) painter_.Resized(grid_);
  }
  return keyboard_.NextEvent();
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
