#include "platform/posix/terminal_sequences.h"

#include <algorithm>

namespace glyphdesk::platform::posix {

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBel = 0x07;

/// The bytes after ESC that open a control string (OSC, DCS, APC, PM, SOS),
/// which runs to BEL or ST (ESC \).
bool OpensControlString(uint8_t byte) {
  return byte == ']' || byte == 'P' || byte == '_' || byte == '^' || byte == 'X';
}

}  // namespace

size_t Utf8Length(uint8_t lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

std::vector<int> SequenceNumbers(std::string_view parameters) {
  std::vector<int> numbers(1, 0);
  for (const char c : parameters) {
    if (c == ';') {
      numbers.push_back(0);
    } else if (c >= '0' && c <= '9') {
      numbers.back() = std::min(numbers.back() * 10 + (c - '0'), 9999);
    }
  }
  return numbers;
}

void SequenceMachine::Feed(std::string_view bytes, SequenceActions& actions) {
  for (const char byte : bytes) {
    // A byte that ends what was held without being part of it is taken again
    // in the state it left: at most once more, since that state is the
    // ground or a fresh ESC.
    while (!Step(static_cast<uint8_t>(byte), actions)) {
    }
  }
}

void SequenceMachine::Flush(SequenceActions& actions) {
  switch (state_) {
    case State::kEscape:
      actions.Escape(false);
      break;
    case State::kEscapeEscape:
      actions.Escape(true);
      break;
    case State::kCsi:
    case State::kSs3:
      // ESC [ or ESC O and nothing more. A longer sequence cut short is
      // dropped.
      if (sequence_.empty() && !sequence_cut_) actions.Break(Sequence(0));
      break;
    case State::kControlString:
      if (string_length_ == 0) actions.EscapeThen(introducer_);
      break;
    case State::kUtf8:
      actions.NotUtf8();
      break;
    case State::kPassThrough:
      Pass(terminator_.substr(0, terminator_matched_), actions);
      EndPassThrough(actions);
      break;
    case State::kGround:
    case State::kCsiBracket:
    case State::kControlStringEscape:
      break;
  }
  state_ = State::kGround;
}

bool SequenceMachine::Step(uint8_t byte, SequenceActions& actions) {
  switch (state_) {
    case State::kGround:
      return StepGround(byte, actions);
    case State::kUtf8:
      return StepUtf8(byte, actions);
    case State::kEscape:
      return StepEscape(byte, actions);
    case State::kEscapeEscape:
      return StepEscapeEscape(byte, actions);
    case State::kCsi:
    case State::kSs3:
      return StepSequence(byte, actions);
    case State::kCsiBracket: {
      state_ = State::kGround;
      EscapeSequence sequence = Sequence(static_cast<char>(byte));
      sequence.kind = EscapeSequence::Kind::kCsiBracket;
      actions.Dispatch(sequence);
      return true;
    }
    case State::kControlString:
    case State::kControlStringEscape:
      return StepControlString(byte);
    case State::kPassThrough:
      return StepPassThrough(byte, actions);
  }
  return true;
}

bool SequenceMachine::StepGround(uint8_t byte, SequenceActions& actions) {
  if (byte == kEsc) {
    state_ = State::kEscape;
  } else if (byte < 0x80) {
    actions.Print(byte);
  } else if (const size_t length = Utf8Length(byte); length == 0) {
    actions.NotUtf8();
  } else {
    utf8_.assign(1, static_cast<char>(byte));
    utf8_length_ = length;
    state_ = State::kUtf8;
  }
  return true;
}

bool SequenceMachine::StepUtf8(uint8_t byte, SequenceActions& actions) {
  if (!IsUtf8Continuation(byte)) {
    // Cut short: no character; the byte starts what comes next.
    actions.NotUtf8();
    state_ = State::kGround;
    return false;
  }
  utf8_ += static_cast<char>(byte);
  if (utf8_.size() == utf8_length_) {
    state_ = State::kGround;
    actions.Character(utf8_);
  }
  return true;
}

bool SequenceMachine::StepEscape(uint8_t byte, SequenceActions& actions) {
  state_ = State::kGround;
  if (byte == '[' || byte == 'O') {
    StartSequence(byte == '[' ? State::kCsi : State::kSs3, false);
  } else if (byte == kEsc) {
    state_ = State::kEscapeEscape;
  } else if (OpensControlString(byte)) {
    introducer_ = byte;
    string_length_ = 0;
    state_ = State::kControlString;
  } else if (byte < 0x80) {
    actions.EscapeThen(byte);
  } else {
    // ESC before a non-ASCII character: ESC alone, then the character.
    actions.Escape(false);
    return false;
  }
  return true;
}

bool SequenceMachine::StepEscapeEscape(uint8_t byte, SequenceActions& actions) {
  // ESC ESC [ A: the sequence after a second ESC (rxvt and others send Alt
  // that way); otherwise a doubled ESC.
  if (byte == '[' || byte == 'O') {
    StartSequence(byte == '[' ? State::kCsi : State::kSs3, true);
    return true;
  }
  actions.Escape(true);
  if (byte == kEsc) {
    state_ = State::kEscape;
    return true;
  }
  state_ = State::kGround;
  return false;
}

bool SequenceMachine::StepSequence(uint8_t byte, SequenceActions& actions) {
  const bool csi = state_ == State::kCsi;
  if (csi && byte == '[' && sequence_.empty() && !sequence_cut_ && !after_escape_) {
    state_ = State::kCsiBracket;
    return true;
  }
  const bool parameter = byte >= 0x30 && byte <= 0x3F && !intermediates_;
  const bool intermediate = csi && byte >= 0x20 && byte <= 0x2F;
  if (parameter || intermediate) {
    intermediates_ = intermediates_ || intermediate;
    if (sequence_.size() < kSequenceKept) {
      sequence_ += static_cast<char>(byte);
    } else {
      sequence_cut_ = true;  // counted, never kept
    }
    return true;
  }
  if (byte >= 0x40 && byte <= 0x7E) {
    const EscapeSequence sequence = Sequence(static_cast<char>(byte));
    state_ = State::kGround;
    if (actions.Dispatch(sequence)) {
      state_ = State::kPassThrough;
      passed_ = 0;
      terminator_matched_ = 0;
    }
    return true;
  }
  // A byte that cannot be in the sequence. A sequence too long to be typed
  // is dropped.
  if (!sequence_cut_) actions.Break(Sequence(0));
  state_ = State::kGround;
  return false;
}

bool SequenceMachine::StepControlString(uint8_t byte) {
  if (state_ == State::kControlStringEscape) {
    if (byte == '\\') {  // ST
      state_ = State::kGround;
      return true;
    }
    // ESC that is no ST ends the string and starts a form of its own.
    state_ = State::kEscape;
    return false;
  }
  if (byte == kBel) {
    state_ = State::kGround;
  } else if (byte == kEsc) {
    state_ = State::kControlStringEscape;
  } else if (++string_length_ > kControlStringLongest) {
    // No terminal reply is this long: the bytes after it count again.
    state_ = State::kGround;
  }
  return true;
}

bool SequenceMachine::StepPassThrough(uint8_t byte, SequenceActions& actions) {
  if (byte == static_cast<uint8_t>(terminator_[terminator_matched_])) {
    if (++terminator_matched_ == terminator_.size()) EndPassThrough(actions);
    return true;
  }
  // Only the terminator's first byte can start it again.
  Pass(terminator_.substr(0, terminator_matched_), actions);
  terminator_matched_ = 0;
  if (byte == static_cast<uint8_t>(terminator_[0])) {
    terminator_matched_ = 1;
  } else {
    const char data = static_cast<char>(byte);
    Pass(std::string_view(&data, 1), actions);
  }
  if (passed_ >= longest_) {
    Pass(terminator_.substr(0, terminator_matched_), actions);
    EndPassThrough(actions);
  }
  return true;
}

void SequenceMachine::StartSequence(State state, bool after_escape) {
  state_ = state;
  after_escape_ = after_escape;
  sequence_.clear();
  sequence_cut_ = false;
  intermediates_ = false;
}

EscapeSequence SequenceMachine::Sequence(char final) const {
  EscapeSequence sequence;
  sequence.kind = state_ == State::kSs3 ? EscapeSequence::Kind::kSs3 : EscapeSequence::Kind::kCsi;
  sequence.after_escape = after_escape_;
  sequence.parameters = sequence_;
  sequence.cut = sequence_cut_;
  sequence.intermediates = intermediates_;
  sequence.final = final;
  return sequence;
}

void SequenceMachine::Pass(std::string_view bytes, SequenceActions& actions) {
  passed_ += bytes.size();
  if (!bytes.empty()) actions.PassThrough(bytes);
}

void SequenceMachine::EndPassThrough(SequenceActions& actions) {
  state_ = State::kGround;
  terminator_matched_ = 0;
  actions.PassThroughEnd();
}

}  // namespace glyphdesk::platform::posix
