#include "platform/win32/win32_console.h"

#include <string_view>
#include <vector>

#include "platform/system.h"

namespace glyphdesk::platform {

namespace win32 {

namespace {

COORD ToCoord(CellPos pos) {
  return COORD{static_cast<SHORT>(pos.x), static_cast<SHORT>(pos.y)};
}

// The screen of a console that GetConsoleScreenBufferInfo cannot describe
// (standard output redirected): the window the screens are laid out for,
// grey on black.
ScreenInfo FallbackInfo() {
  ScreenInfo info;
  info.window = CellRect{0, 0, kConsoleColumns - 1, kConsoleRows - 1};
  return info;
}

}  // namespace

ScreenInfo Win32Console::Info() {
  CONSOLE_SCREEN_BUFFER_INFO buffer;
  if (!GetConsoleScreenBufferInfo(output_, &buffer)) return FallbackInfo();
  ScreenInfo info;
  info.window = CellRect{buffer.srWindow.Left, buffer.srWindow.Top, buffer.srWindow.Right,
                         buffer.srWindow.Bottom};
  info.cursor = CellPos{buffer.dwCursorPosition.X, buffer.dwCursorPosition.Y};
  info.attribute = static_cast<uint8_t>(buffer.wAttributes & 0xFF);
  return info;
}

bool Win32Console::SetCursor(CellPos pos) {
  return SetConsoleCursorPosition(output_, ToCoord(pos)) != 0;
}

void Win32Console::FillCells(CellPos from, int count, char ch, uint8_t attribute) {
  if (count <= 0) return;
  DWORD done = 0;
  FillConsoleOutputCharacterA(output_, ch, static_cast<DWORD>(count), ToCoord(from), &done);
  FillConsoleOutputAttribute(output_, attribute, static_cast<DWORD>(count), ToCoord(from), &done);
}

void Win32Console::WriteCells(CellPos from, std::string_view bytes, uint8_t attribute) {
  if (bytes.empty()) return;
  DWORD done = 0;
  WriteConsoleOutputCharacterA(output_, bytes.data(), static_cast<DWORD>(bytes.size()),
                               ToCoord(from), &done);
  // One attribute per byte: a two-byte character takes two cells.
  const std::vector<WORD> attributes(bytes.size(), attribute);
  WriteConsoleOutputAttribute(output_, attributes.data(), static_cast<DWORD>(attributes.size()),
                              ToCoord(from), &done);
}

void Win32Console::ScrollUp(const CellRect& window, uint8_t attribute) {
  const SMALL_RECT source{static_cast<SHORT>(window.left), static_cast<SHORT>(window.top + 1),
                          static_cast<SHORT>(window.right), static_cast<SHORT>(window.bottom)};
  const SMALL_RECT clip{static_cast<SHORT>(window.left), static_cast<SHORT>(window.top),
                        static_cast<SHORT>(window.right), static_cast<SHORT>(window.bottom)};
  CHAR_INFO fill;
  fill.Char.AsciiChar = ' ';
  fill.Attributes = attribute;
  ScrollConsoleScreenBufferA(output_, &source, &clip, ToCoord({window.left, window.top}), &fill);
}

unsigned Win32Console::OutputCodePage() {
  return GetConsoleOutputCP();
}

void Win32Console::SetOutputCodePage(unsigned code_page) {
  SetConsoleOutputCP(code_page);
}

void Win32Console::Translate(const INPUT_RECORD& record) {
  if (record.EventType != KEY_EVENT) {
    pending_.push_back(InputEvent{.is_key = false});
    return;
  }
  const KEY_EVENT_RECORD& key = record.Event.KeyEvent;
  // A key with neither a code nor a character is one the console could not
  // name (Wine gives one for a terminal sequence it does not know).
  if (key.wVirtualKeyCode == 0 && key.wVirtualScanCode == 0 && key.uChar.UnicodeChar == 0) return;
  InputEvent event;
  event.key_down = key.bKeyDown != 0;
  event.virtual_key = key.wVirtualKeyCode;
  event.scan_code = key.wVirtualScanCode;
  event.control_state = key.dwControlKeyState;

  // The character is taken in UTF-16 and turned into GBK here: the A form of
  // the call hands over one byte per event, which cannot hold a Chinese
  // character (Wine gives a stray byte for it).
  const wchar_t wide = key.uChar.UnicodeChar;
  char bytes[4] = {};
  int length = 0;
  if (wide != 0 && wide < 0x80) {
    bytes[0] = static_cast<char>(wide);
    length = 1;
  } else if (wide != 0) {
    BOOL used_default = FALSE;
    length = WideCharToMultiByte(kTextCodePage, 0, &wide, 1, bytes, sizeof bytes, nullptr,
                                 &used_default);
    if (length <= 0 || length > 2 || used_default) {
      // No GBK form: the press says so, and never stands for another
      // character. A character beyond the first plane comes as two halves;
      // the second adds nothing. A release still counts, without its
      // character: the release of Alt ends an Alt-number, and Windows puts
      // the composed character on it.
      if (event.key_down) {
        const bool second_half = wide >= 0xDC00 && wide <= 0xDFFF;
        if (!second_half) {
          pending_.push_back(InputEvent{.text = InputText::kNoGbkForm});
        }
        return;
      }
      bytes[0] = 0;
      length = 0;
    }
  }
  event.char_byte = static_cast<uint8_t>(bytes[0]);

  // A held key may come as one event with a repeat count.
  const int repeats = event.key_down && key.wRepeatCount > 1 ? key.wRepeatCount : 1;
  for (int i = 0; i < repeats; ++i) {
    pending_.push_back(event);
    if (length == 2 && event.key_down) {
      InputEvent second = event;
      second.char_byte = static_cast<uint8_t>(bytes[1]);
      pending_.push_back(second);
    }
  }
}

InputEvent Win32Console::ReadInput() {
  // A blocking read: a console that Wine runs on a terminal hands terminal
  // keys only to a read that is waiting, never to a poll of the queue.
  while (pending_.empty()) {
    INPUT_RECORD record;
    DWORD read = 0;
    if (!ReadConsoleInputW(input_, &record, 1, &read)) {
      // No console to read keys from: stop rather than wait for ever.
      constexpr std::string_view kMessage = "glyphdesk: standard input is not a console\r\n";
      DWORD written = 0;
      ::WriteFile(GetStdHandle(STD_ERROR_HANDLE), kMessage.data(),
                  static_cast<DWORD>(kMessage.size()), &written, nullptr);
      ExitProcess(1);
    }
    if (read == 1) Translate(record);
  }
  const InputEvent event = pending_.front();
  pending_.pop_front();
  return event;
}

}  // namespace win32

ConsoleDevice& SystemConsole() {
  static win32::Win32Console console(GetStdHandle(STD_INPUT_HANDLE),
                                     GetStdHandle(STD_OUTPUT_HANDLE));
  return console;
}

}  // namespace glyphdesk::platform
