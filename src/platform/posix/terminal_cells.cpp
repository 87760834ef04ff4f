#include "platform/posix/terminal_cells.h"

#include <algorithm>

namespace glyphdesk::platform::posix {

namespace {

bool Inside(CellPos pos) {
  return pos.x >= 0 && pos.y >= 0 && pos.x < CellGrid::kWidth && pos.y < CellGrid::kHeight;
}

}  // namespace

bool CellGrid::SetCursor(CellPos pos) {
  if (!Inside(pos)) return false;
  cursor_ = pos;
  return true;
}

void CellGrid::Fill(CellPos from, int count, char ch, uint8_t attribute) {
  if (!Inside(from)) return;
  const int start = from.y * kWidth + from.x;
  const int end = std::min(start + std::max(count, 0), kWidth * kHeight);
  for (int i = start; i < end; ++i) cells_[i] = TerminalCell{ch, attribute};
  for (int y = start / kWidth; y <= (end - 1) / kWidth && y < kHeight; ++y) row_changed_[y] = true;
}

void CellGrid::Write(CellPos from, std::string_view bytes, uint8_t attribute) {
  if (!Inside(from) || bytes.empty()) return;
  const int start = from.y * kWidth + from.x;
  const int end = std::min(start + static_cast<int>(bytes.size()), kWidth * kHeight);
  for (int i = start; i < end; ++i) cells_[i] = TerminalCell{bytes[i - start], attribute};
  for (int y = start / kWidth; y <= (end - 1) / kWidth; ++y) row_changed_[y] = true;
}

void CellGrid::ScrollUp(const CellRect& window, uint8_t attribute) {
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

bool CellGrid::TakeChanged(int y) {
  if (!row_changed_[y]) return false;
  row_changed_[y] = false;
  return true;
}

}  // namespace glyphdesk::platform::posix
