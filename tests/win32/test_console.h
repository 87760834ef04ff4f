// For the tests of the Windows side: a fresh 80 x 22 screen buffer of the
// console this process is attached to, the console input buffer, the console
// device over both, and a console layer over the device. Tests that need it
// skip themselves when the process has no console (Wine started without a
// terminal, output redirected under a service).
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "console/console.h"
#include "platform/win32/win32_console.h"

namespace glyphdesk::platform::win32::testing {

inline constexpr int kWidth = 80;
inline constexpr int kHeight = 22;

class Win32ConsoleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    input_ = CreateFileA("CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                         nullptr, OPEN_EXISTING, 0, nullptr);
    if (input_ == INVALID_HANDLE_VALUE) GTEST_SKIP() << "no console attached";
    output_ =
        CreateConsoleScreenBuffer(GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                  nullptr, CONSOLE_TEXTMODE_BUFFER, nullptr);
    ASSERT_NE(output_, INVALID_HANDLE_VALUE);
    // The window shrinks first: a buffer may not be smaller than its window.
    const SMALL_RECT window{0, 0, kWidth - 1, kHeight - 1};
    SetConsoleWindowInfo(output_, TRUE, &window);
    ASSERT_TRUE(SetConsoleScreenBufferSize(output_, COORD{kWidth, kHeight}));
    SetConsoleTextAttribute(output_, kStartAttribute);
    DWORD done = 0;
    FillConsoleOutputCharacterA(output_, ' ', kWidth * kHeight, COORD{0, 0}, &done);
    FillConsoleOutputAttribute(output_, kStartAttribute, kWidth * kHeight, COORD{0, 0}, &done);
    SetConsoleCursorPosition(output_, COORD{0, 0});
    FlushConsoleInputBuffer(input_);
    saved_output_code_page_ = GetConsoleOutputCP();
    device_.emplace(input_, output_);
    console_.emplace(*device_);
  }

  void TearDown() override {
    console_.reset();
    device_.reset();
    if (output_ != INVALID_HANDLE_VALUE) {
      SetConsoleOutputCP(saved_output_code_page_);
      CloseHandle(output_);
    }
    if (input_ != INVALID_HANDLE_VALUE) {
      FlushConsoleInputBuffer(input_);
      CloseHandle(input_);
    }
  }

  /// The bytes of row `row` (1-based) as the console gives them back, trailing
  /// blanks cut.
  std::string Row(int row) const {
    // The console gives each character back in its output code page; room
    // for two bytes a cell.
    const UINT code_page = GetConsoleOutputCP();
    SetConsoleOutputCP(kTextCodePage);
    std::string bytes(2 * kWidth, '\0');
    DWORD read = 0;
    ReadConsoleOutputCharacterA(output_, bytes.data(), kWidth, COORD{0, SHORT(row - 1)}, &read);
    SetConsoleOutputCP(code_page);
    // Wine reports no count for this call; no cell of these tests holds a 0.
    bytes.resize(read != 0 ? read : bytes.find('\0'));
    bytes.erase(bytes.find_last_not_of(' ') + 1);
    return bytes;
  }

  uint8_t AttributeAt(int column, int row) const {
    WORD attribute = 0;
    DWORD read = 0;
    ReadConsoleOutputAttribute(output_, &attribute, 1, COORD{SHORT(column - 1), SHORT(row - 1)},
                               &read);
    return static_cast<uint8_t>(attribute);
  }

  /// The console's cursor, 1-based (column, row).
  std::pair<int, int> Cursor() const {
    CONSOLE_SCREEN_BUFFER_INFO info;
    GetConsoleScreenBufferInfo(output_, &info);
    return {info.dwCursorPosition.X + 1, info.dwCursorPosition.Y + 1};
  }

  /// Queues input records in the console's own input buffer.
  void Inject(const std::vector<INPUT_RECORD>& records) {
    DWORD written = 0;
    ASSERT_TRUE(
        WriteConsoleInputA(input_, records.data(), static_cast<DWORD>(records.size()), &written));
    ASSERT_EQ(written, records.size());
  }

  size_t PendingInput() const {
    DWORD count = 0;
    GetNumberOfConsoleInputEvents(input_, &count);
    return count;
  }

  Console& con() { return *console_; }
  Win32Console& device() { return *device_; }
  HANDLE input() const { return input_; }
  HANDLE output() const { return output_; }

  static constexpr uint8_t kStartAttribute = 0x1E;  // yellow on blue

 private:
  HANDLE input_ = INVALID_HANDLE_VALUE;
  HANDLE output_ = INVALID_HANDLE_VALUE;
  UINT saved_output_code_page_ = 0;
  std::optional<Win32Console> device_;
  std::optional<Console> console_;
};

/// One key event as a console delivers it.
inline INPUT_RECORD KeyRecord(bool down, WORD virtual_key, WORD scan_code, char ch,
                              DWORD control_state = 0) {
  INPUT_RECORD record{};
  record.EventType = KEY_EVENT;
  record.Event.KeyEvent.bKeyDown = down;
  record.Event.KeyEvent.wRepeatCount = 1;
  record.Event.KeyEvent.wVirtualKeyCode = virtual_key;
  record.Event.KeyEvent.wVirtualScanCode = scan_code;
  record.Event.KeyEvent.uChar.AsciiChar = ch;
  record.Event.KeyEvent.dwControlKeyState = control_state;
  return record;
}

/// A press and a release.
inline std::vector<INPUT_RECORD> Stroke(WORD virtual_key, WORD scan_code, char ch,
                                        DWORD control_state = 0) {
  return {KeyRecord(true, virtual_key, scan_code, ch, control_state),
          KeyRecord(false, virtual_key, scan_code, ch, control_state)};
}

/// Records one after the other.
inline std::vector<INPUT_RECORD> operator+(std::vector<INPUT_RECORD> a,
                                           const std::vector<INPUT_RECORD>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace glyphdesk::platform::win32::testing
