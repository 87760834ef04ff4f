#include "support/virtual_console.h"

#include <algorithm>

namespace glyphdesk::platform {

VirtualConsole::VirtualConsole(int width, int height, uint8_t attribute)
    : width_(width), height_(height), attribute_(attribute), cells_(width * height) {
  for (Cell& cell : cells_) cell.attribute = attribute;
}

void VirtualConsole::Resize(int width, int height) {
  width_ = width;
  height_ = height;
  cells_.assign(static_cast<size_t>(width * height), Cell{' ', attribute_});
  cursor_ = CellPos{};
}

ScreenInfo VirtualConsole::Info() {
  return ScreenInfo{CellRect{0, 0, width_ - 1, height_ - 1}, cursor_, attribute_};
}

bool VirtualConsole::SetCursor(CellPos pos) {
  if (pos.x < 0 || pos.y < 0 || pos.x >= width_ || pos.y >= height_) return false;
  cursor_ = pos;
  return true;
}

void VirtualConsole::FillCells(CellPos from, int count, char ch, uint8_t attribute) {
  int index = Index(from.x, from.y);
  for (int i = 0; i < count && index + i < static_cast<int>(cells_.size()); ++i) {
    cells_[index + i] = Cell{ch, attribute};
  }
}

void VirtualConsole::WriteCells(CellPos from, std::string_view bytes, uint8_t attribute) {
  write_code_pages_.push_back(output_code_page_);
  if (from.x < 0 || from.y < 0 || from.x >= width_ || from.y >= height_) return;
  int index = Index(from.x, from.y);
  for (size_t i = 0;
       i < bytes.size() && index + static_cast<int>(i) < static_cast<int>(cells_.size()); ++i) {
    cells_[index + i] = Cell{bytes[i], attribute};
  }
}

void VirtualConsole::ScrollUp(const CellRect& window, uint8_t attribute) {
  for (int y = window.top; y < window.bottom; ++y) {
    for (int x = window.left; x <= window.right; ++x) cells_[Index(x, y)] = cells_[Index(x, y + 1)];
  }
  for (int x = window.left; x <= window.right; ++x)
    cells_[Index(x, window.bottom)] = Cell{' ', attribute};
}

void VirtualConsole::SetOutputCodePage(unsigned code_page) {
  output_code_page_ = code_page;
}

InputEvent VirtualConsole::ReadInput() {
  if (input_.empty()) throw InputExhausted{};
  InputEvent event = input_.front();
  input_.pop_front();
  return event;
}

void VirtualConsole::QueueByte(uint8_t byte) {
  InputEvent press{true, true, byte, 0, 0, 0};
  input_.push_back(press);
  InputEvent release = press;
  release.key_down = false;
  input_.push_back(release);
}

void VirtualConsole::QueueBytes(std::string_view bytes) {
  for (char c : bytes) QueueByte(static_cast<uint8_t>(c));
}

void VirtualConsole::QueueKey(uint16_t virtual_key, uint16_t scan_code, uint32_t control_state) {
  InputEvent press{true, true, 0, virtual_key, scan_code, control_state};
  input_.push_back(press);
  InputEvent release = press;
  release.key_down = false;
  input_.push_back(release);
}

std::string VirtualConsole::Row(int y) const {
  std::string row;
  for (int x = 0; x < width_; ++x) row += cells_[Index(x, y)].ch;
  row.erase(row.find_last_not_of(' ') + 1);
  return row;
}

std::string VirtualConsole::Text() const {
  std::string text;
  for (int y = 0; y < height_; ++y) text += Row(y) + "\n";
  while (text.size() >= 2 && text[text.size() - 1] == '\n' && text[text.size() - 2] == '\n') {
    text.pop_back();
  }
  if (text == "\n") text.clear();
  return text;
}

}  // namespace glyphdesk::platform
