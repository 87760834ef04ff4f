// The console device over a Win32 console: a screen buffer for output and the
// console input buffer for key events.
#pragma once

#include <deque>

#include "platform/console_device.h"
#include "platform/win32/windows_headers.h"

namespace glyphdesk::platform::win32 {

/// The code page of every text the program writes and of the character bytes
/// its key events carry.
inline constexpr unsigned kTextCodePage = 936;

class Win32Console final : public ConsoleDevice {
 public:
  /// Works on the given handles; the system console uses the standard input
  /// and output handles. The handles stay owned by the caller.
  Win32Console(HANDLE input, HANDLE output) : input_(input), output_(output) {}

  ScreenInfo Info() override;
  bool SetCursor(CellPos pos) override;
  void FillCells(CellPos from, int count, char ch, uint8_t attribute) override;
  void WriteCells(CellPos from, std::string_view bytes, uint8_t attribute) override;
  void ScrollUp(const CellRect& window, uint8_t attribute) override;
  unsigned OutputCodePage() override;
  void SetOutputCodePage(unsigned code_page) override;
  /// Blocks in ReadConsoleInputW until an event arrives. A character that
  /// takes two bytes in code page 936 comes out as two key presses, the first
  /// byte and then the second; a character with no GBK form is dropped.
  InputEvent ReadInput() override;

 private:
  /// Turns one input record into events for `pending_`.
  void Translate(const INPUT_RECORD& record);

  HANDLE input_;
  HANDLE output_;
  std::deque<InputEvent> pending_;
};

}  // namespace glyphdesk::platform::win32
