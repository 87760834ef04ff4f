// The console layer: the only way the program draws on the screen and reads
// the keyboard. Positions are (column, row), 1-based, within the console's
// window as the last clear of the screen found it; text is GBK bytes, one cell
// per byte.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/short_text.h"
#include "console/key_decoder.h"
#include "platform/console_device.h"

namespace glyphdesk {

/// Codes of ReadKey that the screens act on.
namespace key_codes {
inline constexpr uint8_t kExtended = 0;  ///< an extended key; its code follows
inline constexpr uint8_t kBackspace = 8;
inline constexpr uint8_t kEnter = 13;
inline constexpr uint8_t kCtrlP = 16;
}  // namespace key_codes

/// One read of Console::ReadInput: a key code, a text pasted or dropped onto
/// the console, or a character that has no GBK form.
struct ConsoleInput {
  enum class Kind : uint8_t {
    kKey,        ///< `key` as ReadKey gives it
    kPaste,      ///< `text`: data, never keys
    kNoGbkForm,  ///< a character with no exact GBK form was typed
  };
  Kind kind = Kind::kKey;
  uint8_t key = 0;
  /// The pasted bytes, GBK. A character of the paste with no GBK form is
  /// not in them and makes `inexact` true; `no_form_at` holds, in order,
  /// the offset in `text` where each such character stood.
  std::string text;
  bool inexact = false;
  std::vector<size_t> no_form_at;
  /// The paste was longer than the console keeps: `text` is its start.
  bool cut = false;
};

class Console {
 public:
  /// Takes the window rectangle and the attribute from the device.
  explicit Console(platform::ConsoleDevice& device);

  /// Every cell of the window becomes a blank in the current attribute; the
  /// cursor goes to (1, 1). The window is taken from the console again, so
  /// that the layer follows a window that changed size.
  void ClrScr();
  /// Nothing happens when the column or row is 0 or beyond the window.
  void GotoXY(uint8_t column, uint8_t row);
  void TextColor(uint8_t colour);
  void TextBackground(uint8_t colour);
  void HighVideo();
  uint8_t attribute() const { return attribute_; }

  /// Writes the bytes from the cursor: bytes 13, 10, 8 and 7 act as carriage
  /// return, line feed, backspace and bell (silent); every other byte goes
  /// into a cell. The window scrolls when a line feed leaves the last row.
  void Write(std::string_view bytes);
  void Write(const ShortText& text) { Write(text.View()); }
  void Write(const char* bytes) { Write(std::string_view(bytes)); }
  void Write(char byte) { Write(std::string_view(&byte, 1)); }
  /// A key code (uint8_t) would otherwise be promoted and written as a
  /// number: say which is meant, a char for the byte or an int for the number.
  void Write(unsigned char) = delete;
  void Write(int64_t number);
  void Write(int32_t number) { Write(static_cast<int64_t>(number)); }
  /// Write, then bytes 13 and 10.
  template <typename T>
  void WriteLn(const T& what) {
    Write(what);
    Write(std::string_view("\r\n"));
  }
  void WriteLn() { Write(std::string_view("\r\n")); }

  /// Waits for a key and returns its code; an extended key gives 0 and its
  /// code on the next read. Nothing is echoed. A paste is no key: it is
  /// passed over whole, as is a character with no GBK form.
  uint8_t ReadKey();
  /// Waits for a key, a paste or a character with no GBK form. Keys come as
  /// ReadKey gives them.
  ConsoleInput ReadInput();
  /// Shows the window as it stands, for a wait that is not for a key: a
  /// device that draws only before key reads draws it now.
  void ShowWhileWaiting();

 private:
  platform::ConsoleDevice& device_;
  platform::CellRect window_;
  uint8_t attribute_;
  KeyDecoder decoder_;
  bool key_pending_ = false;
  uint8_t pending_key_ = 0;
};

}  // namespace glyphdesk
