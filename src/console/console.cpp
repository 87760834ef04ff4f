#include "console/console.h"

#include "common/numbers.h"

namespace glyphdesk {

namespace {

// Every text of the program is GBK. Writing under code page 936 shows it right
// whatever the system's ANSI code page is.
constexpr unsigned kTextCodePage = 936;

}  // namespace

Console::Console(platform::ConsoleDevice& device) : device_(device) {
  const platform::ScreenInfo info = device_.Info();
  window_ = info.window;
  attribute_ = info.attribute;
}

void Console::ClrScr() {
  // Start-up resizes the window (MODE) after the layer was made; every screen
  // begins with a clear, so take the window afresh here.
  window_ = device_.Info().window;
  for (int y = window_.top; y <= window_.bottom; ++y) {
    device_.FillCells({window_.left, y}, window_.Width(), ' ', attribute_);
  }
  device_.SetCursor({window_.left, window_.top});
}

void Console::GotoXY(uint8_t column, uint8_t row) {
  if (column == 0 || column > window_.Width() || row == 0 || row > window_.Height()) return;
  device_.SetCursor({window_.left + column - 1, window_.top + row - 1});
}

void Console::TextColor(uint8_t colour) {
  attribute_ = static_cast<uint8_t>((colour & 0x8F) | (attribute_ & 0x70));
}

void Console::TextBackground(uint8_t colour) {
  attribute_ = static_cast<uint8_t>(((colour * 16) & 0x70) | (attribute_ & 0x8F));
}

void Console::HighVideo() {
  TextColor(static_cast<uint8_t>(attribute_ | 8));
}

void Console::Write(std::string_view bytes) {
  const unsigned saved_code_page = device_.OutputCodePage();
  device_.SetOutputCodePage(kTextCodePage);

  const platform::CellPos start = device_.Info().cursor;
  int column = start.x - window_.left;  // 0-based within the window
  int row = start.y - window_.top;
  size_t run_start = 0;
  for (size_t i = 0; i <= bytes.size(); ++i) {
    const bool end = i == bytes.size();
    const char byte = end ? 0 : bytes[i];
    if (!end && byte != 7 && byte != 8 && byte != 10 && byte != 13) continue;
    if (i > run_start) {
      device_.WriteCells({window_.left + column, window_.top + row},
                         bytes.substr(run_start, i - run_start), attribute_);
      column += static_cast<int>(i - run_start);
    }
    run_start = i + 1;
    if (end) break;
    if (byte == 13) column = 0;
    if (byte == 10) ++row;
    if (byte == 8 && column > 0) --column;
    if (column >= window_.Width()) {
      column = 0;
      ++row;
    }
    if (row >= window_.Height()) {
      device_.ScrollUp(window_, attribute_);
      row = window_.Height() - 1;
    }
  }
  // A column beyond the right edge is refused by the console and the cursor
  // stays where the write began.
  device_.SetCursor({window_.left + column, window_.top + row});

  device_.SetOutputCodePage(saved_code_page);
}

void Console::Write(int64_t number) {
  Write(std::string_view(IntText(number)));
}

void Console::ShowWhileWaiting() {
  device_.ShowWhileWaiting();
}

uint8_t Console::ReadKey() {
  for (;;) {
    const ConsoleInput input = ReadInput();
    if (input.kind == ConsoleInput::Kind::kKey) return input.key;
  }
}

ConsoleInput Console::ReadInput() {
  using Kind = ConsoleInput::Kind;
  using platform::InputText;
  device_.BeforeKeyRead();
  ConsoleInput input;
  if (key_pending_) {
    key_pending_ = false;
    input.key = pending_key_;
    return input;
  }
  bool in_paste = false;
  for (;;) {
    const platform::InputEvent event = device_.ReadInput();
    switch (event.text) {
      case InputText::kPastedByte:
        in_paste = true;
        input.text += static_cast<char>(event.char_byte);
        continue;
      case InputText::kPasteEnd:
      case InputText::kPasteEndCut:
        input.kind = Kind::kPaste;
        input.cut = event.text == InputText::kPasteEndCut;
        return input;
      case InputText::kNoGbkForm:
        if (in_paste) {
          input.inexact = true;
          input.no_form_at.push_back(input.text.size());
          continue;
        }
        input.kind = Kind::kNoGbkForm;
        return input;
      case InputText::kKey:
        break;
    }
    const std::optional<DecodedKey> key = decoder_.Feed(event);
    if (!key) continue;
    if (key->extended) {
      key_pending_ = true;
      pending_key_ = key->code;
      input.key = 0;
    } else {
      input.key = key->code;
    }
    return input;
  }
}

}  // namespace glyphdesk
