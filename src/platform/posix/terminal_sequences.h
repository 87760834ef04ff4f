// The syntax of what a terminal sends: a state machine over its bytes that
// knows states and the actions they lead to, and nothing of what a byte or a
// sequence means. Its actions (SequenceActions) give them their meaning;
// terminal_input.h makes keys and pastes of them.
//
// The forms it tells apart:
//   - in the ground state, a byte below 0x80 (but ESC), a UTF-8 character of
//     two to four bytes, or bytes that are no UTF-8;
//   - ESC alone, and ESC before a byte that opens nothing;
//   - CSI (ESC [) and SS3 (ESC O) with parameter bytes (0x30-0x3F),
//     intermediate bytes (0x20-0x2F, CSI only) and a final byte (0x40-0x7E),
//     also after a second ESC; a byte that cannot be in one breaks it off;
//   - ESC [ [ and one byte, the Linux console's form;
//   - control strings (OSC, DCS, APC, PM, SOS), passed over up to BEL or ST;
//   - a pass-through: after a sequence whose action asks for it, bytes are
//     data up to a terminator, for as long as the machine is made to allow.
//
// Every byte is looked at once, and a sequence keeps only its first
// kSequenceKept bytes, so input of any length takes time in proportion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk::platform::posix {

/// A CSI or SS3 sequence, whole or broken off.
struct EscapeSequence {
  enum class Kind : uint8_t {
    kCsi,         // ESC [
    kSs3,         // ESC O
    kCsiBracket,  // ESC [ [ and `final`
  };
  Kind kind = Kind::kCsi;
  /// It came after a second ESC (ESC ESC [ ...).
  bool after_escape = false;
  /// Its parameter and intermediate bytes, the first kSequenceKept of them.
  std::string_view parameters;
  /// More parameter or intermediate bytes came than were kept.
  bool cut = false;
  /// An intermediate byte came; parameter bytes after it end the sequence.
  bool intermediates = false;
  /// The final byte; 0 when the sequence was broken off.
  char final = 0;
};

/// The numbers of parameter bytes such as "1;5"; an empty one is 0, and each
/// stops growing at 9999.
std::vector<int> SequenceNumbers(std::string_view parameters);

/// The length of the UTF-8 character that `lead` opens, 0 when it opens none.
size_t Utf8Length(uint8_t lead);
inline bool IsUtf8Continuation(uint8_t byte) {
  return (byte & 0xC0) == 0x80;
}

/// What the machine leads to; the meaning of each form is the actions'.
class SequenceActions {
 public:
  virtual ~SequenceActions() = default;

  /// A byte below 0x80 other than ESC, in the ground state.
  virtual void Print(uint8_t byte) = 0;
  /// A whole UTF-8 character, two to four bytes.
  virtual void Character(std::string_view utf8) = 0;
  /// A byte that opens no UTF-8 character, or a character cut short.
  virtual void NotUtf8() = 0;
  /// An ESC that opens nothing; `doubled` when it came after another ESC.
  virtual void Escape(bool doubled) = 0;
  /// ESC and a byte below 0x80 that opens no sequence or string.
  virtual void EscapeThen(uint8_t byte) = 0;
  /// A whole sequence. True when the bytes after it pass through.
  virtual bool Dispatch(const EscapeSequence& sequence) = 0;
  /// A CSI or SS3 sequence short enough to have been typed, broken off by a
  /// byte that cannot be in it or by the input's pause right after its ESC [
  /// or ESC O. The byte that broke it is taken afresh.
  virtual void Break(const EscapeSequence& sequence) = 0;
  /// Bytes of a pass-through, in order.
  virtual void PassThrough(std::string_view bytes) = 0;
  /// The pass-through is over: its terminator came, or it grew to its
  /// longest, or the input paused or ended.
  virtual void PassThroughEnd() = 0;
};

class SequenceMachine {
 public:
  static constexpr size_t kSequenceKept = 32;
  static constexpr size_t kControlStringLongest = 64 * 1024;

  /// A pass-through ends with `terminator` (not passed on; it starts with
  /// ESC and outlives the machine) or after `longest` bytes.
  SequenceMachine(std::string_view terminator, size_t longest)
      : terminator_(terminator), longest_(longest) {}

  /// Takes bytes as they arrive. Bytes that may still be the start of a
  /// longer form are held until more come or Flush is called.
  void Feed(std::string_view bytes, SequenceActions& actions);
  /// No more bytes follow the held ones for now or ever: a lone ESC is
  /// Escape, ESC [ or ESC O alone is broken off, ESC and the opener of a
  /// control string with nothing after it is EscapeThen, a UTF-8 character
  /// cut short is NotUtf8, a pass-through ends with what came of it, and any
  /// other form cut short is dropped.
  void Flush(SequenceActions& actions);

  /// Bytes are held waiting for the rest of a form.
  bool Waiting() const { return state_ != State::kGround; }
  bool InPassThrough() const { return state_ == State::kPassThrough; }

 private:
  enum class State : uint8_t {
    kGround,
    kEscape,               // ESC
    kEscapeEscape,         // ESC ESC
    kCsi,                  // ESC [ (or ESC ESC [) and its parameters
    kSs3,                  // ESC O (or ESC ESC O) and its parameters
    kCsiBracket,           // ESC [ [
    kControlString,        // OSC, DCS, APC, PM or SOS
    kControlStringEscape,  // an ESC within one
    kUtf8,                 // within a UTF-8 character
    kPassThrough,          // data up to the terminator
  };

  /// Takes one byte; false when the byte ended what was held without being
  /// part of it and must be taken again.
  bool Step(uint8_t byte, SequenceActions& actions);
  bool StepGround(uint8_t byte, SequenceActions& actions);
  bool StepUtf8(uint8_t byte, SequenceActions& actions);
  bool StepEscape(uint8_t byte, SequenceActions& actions);
  bool StepEscapeEscape(uint8_t byte, SequenceActions& actions);
  bool StepSequence(uint8_t byte, SequenceActions& actions);
  bool StepControlString(uint8_t byte);
  bool StepPassThrough(uint8_t byte, SequenceActions& actions);

  void StartSequence(State state, bool after_escape);
  EscapeSequence Sequence(char final) const;
  void Pass(std::string_view bytes, SequenceActions& actions);
  void EndPassThrough(SequenceActions& actions);

  std::string_view terminator_;
  size_t longest_;
  State state_ = State::kGround;
  // The sequence being read.
  std::string sequence_;
  bool sequence_cut_ = false;
  bool intermediates_ = false;
  bool after_escape_ = false;
  // The control string being passed over.
  uint8_t introducer_ = 0;
  size_t string_length_ = 0;
  // The UTF-8 character being read.
  std::string utf8_;
  size_t utf8_length_ = 0;
  // The pass-through: bytes passed on, and how much of the terminator came.
  size_t passed_ = 0;
  size_t terminator_matched_ = 0;
};

}  // namespace glyphdesk::platform::posix
