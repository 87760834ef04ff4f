// The keyboard of a terminal: the bytes a terminal sends for keys, turned into
// key events in the shape of the Windows console's (platform/console_device.h),
// so that the console layer decodes them as it decodes the Win32 console's.
//
// Understood: printable ASCII on a US layout, Enter (CR), Tab, Escape,
// Backspace (DEL or BS), Ctrl+letters (bytes 1 to 26; LF is Ctrl+J), the
// sequences xterm and the Linux console send for F1-F12 and their Shift, Ctrl
// and Alt forms, the cursor block, Insert, Delete, Home, End, Page Up and Page
// Down (normal and application cursor mode, with xterm's modifier parameter),
// the application keypad (keypad Enter as ESC O M, the keypad digits and
// operators), Shift+Tab (ESC [ Z, and ESC TAB from the Linux console), Alt+key
// as an ESC prefix (the left Alt key), and UTF-8 characters, which become the
// key events of their GBK bytes. A script of keys is read the same way, so
// Enter in a script is CR; LF is Ctrl+J there too.
//
// A bracketed paste (ESC [ 200 ~ ... ESC [ 201 ~), which is how a terminal
// delivers a file dropped onto it, is data: its bytes, control bytes and
// escapes among them, come as pasted bytes (InputText::kPastedByte), never
// as keys, and an end event closes it.
//
// A character with no exact GBK form, and bytes that are not UTF-8, give a
// kNoGbkForm event, never another character. Dropped whole: escape sequences
// that name no key (terminal replies, mouse and focus reports), however long,
// and control strings (OSC, DCS, APC, PM, SOS) up to their BEL or ST.
//
// Every byte is looked at once: the parser is a state machine that keeps only
// a few bytes of a sequence, so input of any length takes time in proportion.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "platform/console_device.h"

namespace glyphdesk::platform::posix {

/// One key as the Windows console reports its press.
struct TerminalKey {
  uint8_t ch = 0;
  uint16_t vk = 0;
  uint16_t scan = 0;
  uint32_t state = 0;
};

class TerminalInputParser {
 public:
  /// The most of a paste that is kept, as much as the path line holds (a
  /// drop of a thousand files); the rest is counted, and the paste ends
  /// with kPasteEndCut.
  static constexpr size_t kPasteKept = 1024 * 1024;
  /// A paste ends here even without its end, and the bytes after it are
  /// keys again.
  static constexpr size_t kPasteLongest = 4 * 1024 * 1024;

  /// Takes bytes as they arrive and queues the events of every key they
  /// complete. Bytes that may still be the start of a longer sequence (ESC,
  /// ESC [, part of a UTF-8 character, a paste) are held until more bytes
  /// come or Flush is called.
  void Feed(std::string_view bytes);

  /// No more bytes follow the held ones for now (a terminal kept quiet for a
  /// moment) or ever (the end of a script): a lone ESC is the Escape key,
  /// ESC followed by "[" or "O" is Alt with that key, a longer sequence cut
  /// short is dropped, a UTF-8 character cut short gives kNoGbkForm, and a
  /// paste without its end ends with what came of it.
  void Flush();

  /// Bytes are held waiting for the rest of a sequence or of a paste.
  bool Waiting() const { return state_ != State::kGround; }
  /// What is held is a paste, which may pause longer than a sequence.
  bool InPaste() const { return state_ == State::kPaste; }

  bool HasEvent() const { return !events_.empty(); }
  /// The oldest queued event is the first of a key's events (its press, or
  /// the press of a character's first GBK byte, or the first event of a
  /// paste), not one that comes with the key before it. HasEvent() must be
  /// true.
  bool NextStartsKey() const { return events_.front().starts_key; }
  /// The oldest queued event; HasEvent() must be true.
  InputEvent NextEvent();

 private:
  enum class State {
    kGround,
    kEscape,               // ESC
    kEscapeEscape,         // ESC ESC
    kCsi,                  // ESC [ (or ESC ESC [) and its parameters
    kSs3,                  // ESC O (or ESC ESC O) and its parameters
    kCsiBracket,           // ESC [ [
    kControlString,        // OSC, DCS, APC, PM or SOS
    kControlStringEscape,  // an ESC within one
    kUtf8,                 // within a UTF-8 character
    kPaste,                // within a bracketed paste
  };
  struct Queued {
    InputEvent event;
    bool starts_key;
  };

  static constexpr size_t kSequenceKept = 32;
  static constexpr size_t kControlStringLongest = 64 * 1024;

  /// Takes one byte; false when the byte ended what was held without being
  /// part of it and must be taken again.
  bool Step(char byte);
  void StartSequence(State state, bool alt);
  /// The keys of an ESC [ or ESC O sequence that a byte broke off.
  void BreakSequence();
  void FinishSequence(char final, bool csi);
  void QueueKey(const TerminalKey& key);
  void QueueText(InputText text, uint8_t byte, bool starts_key);
  void QueueCharacter(std::string_view utf8);
  void AppendPaste(std::string_view bytes);
  void EndPaste();

  State state_ = State::kGround;
  std::deque<Queued> events_;
  // The sequence being read: its parameter and intermediate bytes (the first
  // kSequenceKept of them), and whether it came after ESC ESC (Alt).
  std::string sequence_;
  bool sequence_cut_ = false;
  bool intermediates_ = false;
  bool alt_ = false;
  // The control string being passed over.
  uint8_t introducer_ = 0;
  size_t string_length_ = 0;
  // The UTF-8 character being read.
  std::string utf8_;
  size_t utf8_length_ = 0;
  // The paste: its bytes (at most kPasteKept), its length, and how much of
  // its end ESC [ 201 ~ has come.
  std::string paste_;
  size_t paste_length_ = 0;
  size_t paste_end_matched_ = 0;
};

}  // namespace glyphdesk::platform::posix
