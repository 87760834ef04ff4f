#include "platform/posix/terminal_input.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "platform/encoding.h"

namespace glyphdesk::platform::posix {

namespace {

namespace ks = key_state;

constexpr uint16_t kScanAlt = 56;
/// The parameter of ESC [ 200 ~, which opens a bracketed paste.
constexpr int kPasteStartParameter = 200;

InputEvent Press(const TerminalKey& key) {
  InputEvent event;
  event.char_byte = key.ch;
  event.virtual_key = key.vk;
  event.scan_code = key.scan;
  event.control_state = key.state;
  return event;
}

InputEvent Release(InputEvent press) {
  press.key_down = false;
  return press;
}

InputEvent TextEvent(InputText text, uint8_t byte) {
  InputEvent event;
  event.char_byte = byte;
  event.text = text;
  return event;
}

TerminalKey WithAlt(TerminalKey key) {
  return WithState(key, ks::kLeftAlt);
}

}  // namespace

InputEvent TerminalInputParser::NextEvent() {
  const InputEvent event = events_.front().event;
  events_.pop_front();
  return event;
}

void TerminalInputParser::Print(uint8_t byte) {
  QueueKey(ByteKey(byte));
}

void TerminalInputParser::Character(std::string_view utf8) {
  QueueCharacter(utf8);
}

void TerminalInputParser::NotUtf8() {
  QueueText(InputText::kNoGbkForm, 0, true);
}

void TerminalInputParser::Escape(bool doubled) {
  // ESC ESC is Alt with Escape.
  const TerminalKey escape = ByteKey(kEscapeByte);
  QueueKey(doubled ? WithAlt(escape) : escape);
}

void TerminalInputParser::EscapeThen(uint8_t byte) {
  // ESC TAB is the Linux console's Shift+Tab; Alt+Tab seldom gets past the
  // desktop. Any other key after ESC is Alt with that key.
  QueueKey(byte == '\t' ? kBackTabKey : WithAlt(ByteKey(byte)));
}

bool TerminalInputParser::Dispatch(const EscapeSequence& sequence) {
  if (sequence.kind == EscapeSequence::Kind::kCsiBracket) {
    if (const std::optional<TerminalKey> key = LinuxFunctionKey(sequence.final)) QueueKey(*key);
    return false;
  }
  if (sequence.cut || sequence.intermediates) return false;
  for (const char c : sequence.parameters) {
    if (c != ';' && (c < '0' || c > '9')) return false;  // private parameters: a report
  }
  const bool csi = sequence.kind == EscapeSequence::Kind::kCsi;
  const std::vector<int> numbers = SequenceNumbers(sequence.parameters);
  if (csi && sequence.final == '~' && numbers.size() == 1 && numbers[0] == kPasteStartParameter &&
      !sequence.after_escape) {
    paste_.clear();
    paste_length_ = 0;
    return true;
  }
  SequenceKey(sequence, numbers);
  return false;
}

void TerminalInputParser::SequenceKey(const EscapeSequence& sequence,
                                      const std::vector<int>& numbers) {
  const bool csi = sequence.kind == EscapeSequence::Kind::kCsi;
  std::optional<TerminalKey> key;
  int modifier = 1;
  if (csi && sequence.final == '~') {
    key = TildeKey(numbers[0]);
    if (numbers.size() > 1) modifier = numbers[1];
  } else {
    // A first parameter other than 1 is no key but a report, such as the
    // cursor position CSI 12;40R.
    if (csi && numbers[0] > 1) return;
    key = LetterKey(sequence.final, !csi);
    // CSI 1;5A; some terminals send SS3 with the modifier alone: ESC O 5 P.
    if (numbers.size() > 1) {
      modifier = numbers[1];
    } else if (!csi) {
      modifier = numbers[0];
    }
  }
  if (!key) return;
  // After a second ESC the sequence's key comes with Alt.
  QueueKey(WithState(*key, ModifierState(modifier) | (sequence.after_escape ? ks::kLeftAlt : 0u)));
}

void TerminalInputParser::Break(const EscapeSequence& sequence) {
  // ESC [ 1 then a byte that cannot follow: Alt+[, then "1" typed. After a
  // second ESC: Alt+Escape, then "[" and the rest typed.
  const uint8_t opener = sequence.kind == EscapeSequence::Kind::kSs3 ? 'O' : '[';
  if (sequence.after_escape) {
    QueueKey(WithAlt(ByteKey(kEscapeByte)));
    QueueKey(ByteKey(opener));
  } else {
    QueueKey(WithAlt(ByteKey(opener)));
  }
  // The kept bytes are parameters and intermediates: printable ASCII, each
  // a key of its own.
  for (const char c : sequence.parameters) QueueKey(ByteKey(static_cast<uint8_t>(c)));
}

void TerminalInputParser::QueueKey(const TerminalKey& key) {
  const InputEvent press = Press(key);
  events_.push_back({press, true});
  events_.push_back({Release(press), false});
  // A terminal tells Alt only with the key it was held for, so every Alt
  // chord ends with the release of Alt; that also ends an Alt-number.
  if (key.state & ks::kLeftAlt) {
    events_.push_back({Release(Press(TerminalKey{0, vk::kMenu, kScanAlt, 0})), false});
  }
}

void TerminalInputParser::QueueText(InputText text, uint8_t byte, bool starts_key) {
  events_.push_back({TextEvent(text, byte), starts_key});
}

void TerminalInputParser::QueueCharacter(std::string_view utf8) {
  const std::optional<std::string> gbk = Utf8ToGbkExactly(utf8);
  if (!gbk || gbk->empty()) {
    QueueText(InputText::kNoGbkForm, 0, true);
    return;
  }
  bool first = true;
  for (const char byte : *gbk) {
    const InputEvent press = Press(TerminalKey{static_cast<uint8_t>(byte), 0, 0, 0});
    events_.push_back({press, first});
    events_.push_back({Release(press), false});
    first = false;
  }
}

void TerminalInputParser::PassThrough(std::string_view bytes) {
  paste_length_ += bytes.size();
  const size_t room = kPasteKept - std::min(paste_.size(), kPasteKept);
  paste_.append(bytes.substr(0, room));
}

void TerminalInputParser::PassThroughEnd() {
  const bool cut = paste_length_ > paste_.size();
  bool first = true;
  // Most pastes convert whole; one that does not is taken a character at a
  // time.
  if (const std::optional<std::string> gbk = Utf8ToGbkExactly(paste_)) {
    for (const char byte : *gbk) {
      QueueText(InputText::kPastedByte, static_cast<uint8_t>(byte), first);
      first = false;
    }
  } else {
    QueuePasteByCharacter(paste_, &first);
  }
  QueueText(cut ? InputText::kPasteEndCut : InputText::kPasteEnd, 0, first);
  paste_.clear();
  paste_length_ = 0;
}

void TerminalInputParser::QueuePasteByCharacter(std::string_view text, bool* first) {
  const auto queue = [&](InputText kind, uint8_t byte) {
    QueueText(kind, byte, *first);
    *first = false;
  };
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i]);
    if (lead < 0x80) {
      queue(InputText::kPastedByte, lead);
      ++i;
      continue;
    }
    const size_t length = Utf8Length(lead);
    size_t valid = 1;
    while (length > 0 && valid < length && i + valid < text.size() &&
           IsUtf8Continuation(static_cast<uint8_t>(text[i + valid]))) {
      ++valid;
    }
    const std::optional<std::string> gbk =
        length > 0 && valid == length ? Utf8ToGbkExactly(text.substr(i, length)) : std::nullopt;
    if (gbk && !gbk->empty()) {
      for (const char byte : *gbk) queue(InputText::kPastedByte, static_cast<uint8_t>(byte));
    } else {
      queue(InputText::kNoGbkForm, 0);
    }
    i += valid;
  }
}

}  // namespace glyphdesk::platform::posix
