// An in-memory console device for tests: a grid of cells the size of the
// window, a cursor, code pages and a queue of input events.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/console_device.h"

namespace glyphdesk::platform {

/// Thrown by ReadInput when the test has queued no more events, so that a
/// screen loop that never returns can be left.
struct InputExhausted {};

class VirtualConsole : public ConsoleDevice {
 public:
  explicit VirtualConsole(int width = 80, int height = 22, uint8_t attribute = 0x07);

  ScreenInfo Info() override;
  bool SetCursor(CellPos pos) override;
  void FillCells(CellPos from, int count, char ch, uint8_t attribute) override;
  void WriteCells(CellPos from, std::string_view bytes, uint8_t attribute) override;
  void ScrollUp(const CellRect& window, uint8_t attribute) override;
  unsigned OutputCodePage() override { return output_code_page_; }
  void SetOutputCodePage(unsigned code_page) override;
  InputEvent ReadInput() override;

  // Test controls.
  void QueueEvent(const InputEvent& event) { input_.push_back(event); }
  /// Queues a press and a release of an ASCII or GBK byte, as a console
  /// delivers a typed character.
  void QueueByte(uint8_t byte);
  void QueueBytes(std::string_view bytes);
  /// Queues the press and release of a key with no character (an F-key, an
  /// arrow, ...).
  void QueueKey(uint16_t virtual_key, uint16_t scan_code, uint32_t control_state = 0);
  size_t PendingEvents() const { return input_.size(); }
  /// Gives the window (and its buffer) a new size, blank, as MODE does.
  void Resize(int width, int height);

  /// The bytes of row `y` (0-based), trailing blanks cut.
  std::string Row(int y) const;
  /// All rows, trailing blanks cut, each followed by "\n"; trailing empty rows cut.
  std::string Text() const;
  char CharAt(int x, int y) const { return cells_[Index(x, y)].ch; }
  uint8_t AttributeAt(int x, int y) const { return cells_[Index(x, y)].attribute; }
  CellPos cursor() const { return cursor_; }
  int width() const { return width_; }
  int height() const { return height_; }
  /// The code pages seen by each WriteCells call.
  const std::vector<unsigned>& write_code_pages() const { return write_code_pages_; }

 private:
  struct Cell {
    char ch = ' ';
    uint8_t attribute = 0x07;
  };
  int Index(int x, int y) const { return y * width_ + x; }

  int width_;
  int height_;
  uint8_t attribute_;
  std::vector<Cell> cells_;
  CellPos cursor_;
  unsigned output_code_page_ = 437;
  std::deque<InputEvent> input_;
  std::vector<unsigned> write_code_pages_;
};

}  // namespace glyphdesk::platform
