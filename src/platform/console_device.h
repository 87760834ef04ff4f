// The console device: the primitives of a Windows-style console window that
// the console layer (console/console.h) builds every screen from.
//
// Coordinates are 0-based cell positions of the screen buffer, as the Windows
// console API uses them; the console layer turns its 1-based window positions
// into these. Text is bytes in the output code page (GBK, 936, for all of the
// program's own texts): a byte of 0x80 or more and the byte after it form one
// character over two cells.
#pragma once

#include <cstdint>
#include <string_view>

namespace glyphdesk::platform {

/// The console window every screen is laid out for: 80 columns of 22 rows.
inline constexpr int kConsoleColumns = 80;
inline constexpr int kConsoleRows = 22;

struct CellPos {
  int x = 0;
  int y = 0;
  friend bool operator==(const CellPos&, const CellPos&) = default;
};

/// Inclusive rectangle of cells, as SMALL_RECT.
struct CellRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  int Width() const { return right - left + 1; }
  int Height() const { return bottom - top + 1; }
};

/// What GetConsoleScreenBufferInfo tells: the visible window, the cursor and
/// the attribute that new text gets.
struct ScreenInfo {
  CellRect window;
  CellPos cursor;
  uint8_t attribute = 0x07;
};

/// Modifier and flag bits of a key event, in the bit layout of
/// KEY_EVENT_RECORD.dwControlKeyState.
namespace key_state {
inline constexpr uint32_t kRightAlt = 0x0001;
inline constexpr uint32_t kLeftAlt = 0x0002;
inline constexpr uint32_t kRightCtrl = 0x0004;
inline constexpr uint32_t kLeftCtrl = 0x0008;
inline constexpr uint32_t kShift = 0x0010;
inline constexpr uint32_t kNumLock = 0x0020;
inline constexpr uint32_t kScrollLock = 0x0040;
inline constexpr uint32_t kCapsLock = 0x0080;
inline constexpr uint32_t kEnhanced = 0x0100;
}  // namespace key_state

/// Virtual-key codes the key decoder looks at (values of the Windows VK_*).
namespace vk {
inline constexpr uint16_t kBack = 0x08;
inline constexpr uint16_t kTab = 0x09;
inline constexpr uint16_t kReturn = 0x0D;
inline constexpr uint16_t kShift = 0x10;
inline constexpr uint16_t kControl = 0x11;
inline constexpr uint16_t kMenu = 0x12;  // Alt
inline constexpr uint16_t kCapital = 0x14;
inline constexpr uint16_t kEscape = 0x1B;
inline constexpr uint16_t kNumLock = 0x90;
inline constexpr uint16_t kScroll = 0x91;
inline constexpr uint16_t kLShift = 0xA0;
inline constexpr uint16_t kRShift = 0xA1;
inline constexpr uint16_t kLControl = 0xA2;
inline constexpr uint16_t kRControl = 0xA3;
inline constexpr uint16_t kLMenu = 0xA4;
inline constexpr uint16_t kRMenu = 0xA5;
}  // namespace vk

/// What an input event carries besides a key. A text pasted or dropped onto
/// the console is data, never keys: its bytes come one an event, each marked
/// kPastedByte, and a kPasteEnd (or kPasteEndCut) event closes it.
enum class InputText : uint8_t {
  kKey,          ///< an ordinary key event
  kPastedByte,   ///< char_byte is the next GBK byte of a pasted text
  kPasteEnd,     ///< the pasted text is whole; no byte
  kPasteEndCut,  ///< the same, but the text was longer than the device keeps
  /// A character with no exact GBK form, or bytes that are no UTF-8, came
  /// here, typed or within a paste; no byte. What stood there is lost, so a
  /// name that held it must be refused.
  kNoGbkForm,
};

/// One input event in the shape of a Windows INPUT_RECORD. Events that are not
/// key events (mouse, focus, window size) have is_key false and are dropped
/// by the key decoder.
struct InputEvent {
  bool is_key = true;
  bool key_down = true;
  uint8_t char_byte = 0;  // the character in the input code page, 0 for none
  uint16_t virtual_key = 0;
  uint16_t scan_code = 0;
  uint32_t control_state = 0;  // key_state bits
  InputText text = InputText::kKey;
  friend bool operator==(const InputEvent&, const InputEvent&) = default;
};

/// The console of the process. One implementation per side (the Win32
/// console, the ncursesw terminal) and a virtual one for tests.
class ConsoleDevice {
 public:
  virtual ~ConsoleDevice() = default;

  /// The window rectangle, the cursor and the current attribute.
  virtual ScreenInfo Info() = 0;
  /// Moves the cursor; a position outside the buffer is refused (false).
  virtual bool SetCursor(CellPos pos) = 0;
  /// Fills `count` consecutive cells from `from` (carrying on at the start of
  /// the next row) with the byte `ch` and the attribute `attribute`.
  virtual void FillCells(CellPos from, int count, char ch, uint8_t attribute) = 0;
  /// Writes the bytes into consecutive cells from `from` (carrying on at the
  /// start of the next row; nothing lands below the last row), every cell with
  /// `attribute`. The console does not interpret any byte.
  virtual void WriteCells(CellPos from, std::string_view bytes, uint8_t attribute) = 0;
  /// Moves the contents of `window` up one row; the bottom row becomes blanks
  /// in `attribute`.
  virtual void ScrollUp(const CellRect& window, uint8_t attribute) = 0;

  virtual unsigned OutputCodePage() = 0;
  virtual void SetOutputCodePage(unsigned code_page) = 0;

  /// Blocks until the next input event and returns it.
  virtual InputEvent ReadInput() = 0;
  /// Called by the console layer before every key code the program reads,
  /// also one that comes from an event already read (an extended key's second
  /// code, a character's second byte). A device that draws later or keeps a
  /// screen log does both here; others need nothing.
  virtual void BeforeKeyRead() {}
  /// Called when the program shows the screen as it stands while it waits
  /// for something other than a key. A device that draws later or keeps a
  /// screen log does both here, as before a key read; others need nothing.
  virtual void ShowWhileWaiting() {}
};

/// The console of this process: the Win32 console on Windows, the terminal on
/// POSIX. Made on first use; lives for the whole run.
ConsoleDevice& SystemConsole();

}  // namespace glyphdesk::platform
