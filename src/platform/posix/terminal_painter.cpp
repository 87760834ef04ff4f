#include "platform/posix/terminal_painter.h"

#include <langinfo.h>
#include <locale.h>
#include <unistd.h>

#define NCURSES_WIDECHAR 1
#include <ncursesw/curses.h>

#include <algorithm>
#include <cstring>
#include <cwchar>

#include "platform/posix/write_all.h"

namespace glyphdesk::platform::posix {

namespace {

constexpr int kWidth = CellGrid::kWidth;
constexpr int kHeight = CellGrid::kHeight;
/// A terminal that knows bracketed paste brackets what is pasted or dropped
/// onto it, so that the input parser can tell it from typed keys.
constexpr char kBracketedPasteOn[] = "\x1b[?2004h";
constexpr char kBracketedPasteOff[] = "\x1b[?2004l";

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

}  // namespace

bool TerminalPainter::Start() {
  utf8_ = UseUtf8Locale();
  screen_ = newterm(nullptr, stdout, stdin);
  if (screen_ == nullptr) return false;
  set_term(screen_);
  typeahead(-1);
  leaveok(stdscr, FALSE);
  scrollok(stdscr, FALSE);
  idlok(stdscr, FALSE);
  curs_set(1);
  // The keypad's own sequences (keypad Enter as ESC O M) where the terminal
  // has them. Keys are read byte by byte, never through curses.
  keypad(stdscr, TRUE);
  colours_.Start();
  cup_ = TerminfoString("cup");
  keypad_on_ = TerminfoString("smkx");
  keypad_off_ = TerminfoString("rmkx");
  clear_home_ = TerminfoString("clear");
  alternate_screen_ = TerminfoString("smcup");
  normal_screen_ = TerminfoString("rmcup");
  leave_bytes_ = colours_.plain() + TerminfoString("cnorm") + keypad_off_ + kBracketedPasteOff +
                 TerminfoWith(cup_, LINES - 1, 0) + normal_screen_;
  return true;
}

void TerminalPainter::Leave() {
  endwin();
  WriteAll(STDOUT_FILENO, keypad_off_ + kBracketedPasteOff);
}

void TerminalPainter::TakeBack(CellGrid& grid) {
  take_back_ = true;
  grid.MarkAllChanged();
}

void TerminalPainter::Resized(CellGrid& grid) {
  doupdate();
  clearok(curscr, TRUE);
  grid.MarkAllChanged();
  Present(grid);
}

void TerminalPainter::Present(CellGrid& grid) {
  const bool take_back = take_back_;
  take_back_ = false;
  if (take_back) clearok(curscr, TRUE);
  const int rows = std::min(kHeight, LINES);
  bool redrawn = false;
  for (int y = 0; y < kHeight; ++y) {
    if (!grid.TakeChanged(y) || y >= rows) continue;
    DrawRow(grid, y);
    redrawn = true;
  }
  const CellPos cursor = grid.cursor();
  wmove(stdscr, std::min(cursor.y, rows - 1), std::min(cursor.x, std::min(kWidth, COLS) - 1));
  wnoutrefresh(stdscr);
  doupdate();
  std::string bytes = redrawn ? OverlayBytes() : std::string();
  if (take_back) bytes += keypad_on_ + kBracketedPasteOn;
  WriteAll(STDOUT_FILENO, bytes);
}

const TerminalPainter::WideForm& TerminalPainter::WideFormOf(const std::string& utf8) {
  auto form = wide_forms_.find(utf8);
  if (form == wide_forms_.end()) {
    const wchar_t found = utf8_ ? WideCharacter(utf8) : 0;
    form = wide_forms_.emplace(utf8, WideForm{found, found != 0 && wcwidth(found) == 2}).first;
  }
  return form->second;
}

void TerminalPainter::DrawRow(const CellGrid& grid, int y) {
  const std::vector<Overlay> before = std::move(overlays_[y]);
  overlays_[y].clear();
  const int visible = std::min(kWidth, COLS);
  for (const Glyph& glyph : RowGlyphs(grid.Row(y), kWidth)) {
    if (glyph.column >= visible) break;
    const TerminalColours::Look look = colours_.LookOf(glyph.attribute);
    const attr_t attrs = look.bold ? A_BOLD : A_NORMAL;
    const short pair = colours_.PairOf(look);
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
    const WideForm& form = WideFormOf(glyph.utf8);
    const bool fits = glyph.column + glyph.width <= visible;
    if (form.wide != 0 && fits && glyph.width == 2 && form.two_columns) {
      put(glyph.column, form.wide);
      continue;
    }
    for (int x = glyph.column; x < glyph.column + glyph.width && x < visible; ++x) put(x, L' ');
    if (form.wide == 0) {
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
      const TerminalCell& cell = grid.Row(y)[x];
      if (cell.ch == ' ') overlays_[y].push_back(Overlay{x, " ", cell.attribute});
    }
  }
}

std::string TerminalPainter::OverlayBytes() {
  // curses leaves the terminal in plain attributes after an update; the
  // overlays leave it so too, and the cursor where curses put it.
  std::string bytes;
  for (int y = 0; y < kHeight; ++y) {
    for (const Overlay& overlay : overlays_[y]) {
      bytes += TerminfoWith(cup_, y, overlay.x);
      bytes += colours_.Bytes(overlay.attribute);
      bytes += overlay.utf8;
    }
  }
  if (bytes.empty()) return bytes;
  bytes += colours_.plain();
  int y = 0;
  int x = 0;
  getyx(stdscr, y, x);
  bytes += TerminfoWith(cup_, y, x);
  return bytes;
}

}  // namespace glyphdesk::platform::posix
