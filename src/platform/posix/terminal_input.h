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
// The bytes go through the escape-sequence machine of terminal_sequences.h,
// which knows their syntax alone; this parser is its actions, and gives the
// forms it reports their meaning as keys (terminal_keys.h) and pastes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "platform/console_device.h"
#include "platform/posix/terminal_keys.h"
#include "platform/posix/terminal_sequences.h"

namespace glyphdesk::platform::posix {

class TerminalInputParser : private SequenceActions {
 public:
  /// The most of a paste that is kept, as much as the path line holds (a
  /// drop of a thousand files); the rest is counted, and the paste ends
  /// with kPasteEndCut.
  static constexpr size_t kPasteKept = 1024 * 1024;
  /// A paste ends here even without its end, and the bytes after it are
  /// keys again.
  static constexpr size_t kPasteLongest = 4 * 1024 * 1024;
  /// What ends a bracketed paste.
  static constexpr std::string_view kPasteEnd = "\x1b[201~";

  /// Takes bytes as they arrive and queues the events of every key they
  /// complete. Bytes that may still be the start of a longer sequence (ESC,
  /// ESC [, part of a UTF-8 character, a paste) are held until more bytes
  /// come or Flush is called.
  void Feed(std::string_view bytes) { machine_.Feed(bytes, *this); }

  /// No more bytes follow the held ones for now (a terminal kept quiet for a
  /// moment) or ever (the end of a script): a lone ESC is the Escape key,
  /// ESC followed by "[" or "O" is Alt with that key, a longer sequence cut
  /// short is dropped, a UTF-8 character cut short gives kNoGbkForm, and a
  /// paste without its end ends with what came of it.
  void Flush() { machine_.Flush(*this); }

  /// Bytes are held waiting for the rest of a sequence or of a paste.
  bool Waiting() const { return machine_.Waiting(); }
  /// What is held is a paste, which may pause longer than a sequence.
  bool InPaste() const { return machine_.InPassThrough(); }

  bool HasEvent() const { return !events_.empty(); }
  /// The oldest queued event is the first of a key's events (its press, or
  /// the press of a character's first GBK byte, or the first event of a
  /// paste), not one that comes with the key before it. HasEvent() must be
  /// true.
  bool NextStartsKey() const { return events_.front().starts_key; }
  /// The oldest queued event; HasEvent() must be true.
  InputEvent NextEvent();

 private:
  struct Queued {
    InputEvent event;
    bool starts_key;
  };

  // What the machine's forms mean.
  void Print(uint8_t byte) override;
  void Character(std::string_view utf8) override;
  void NotUtf8() override;
  void Escape(bool doubled) override;
  void EscapeThen(uint8_t byte) override;
  bool Dispatch(const EscapeSequence& sequence) override;
  void Break(const EscapeSequence& sequence) override;
  void PassThrough(std::string_view bytes) override;
  void PassThroughEnd() override;

  /// The key of a whole CSI or SS3 sequence, if it names one; `numbers` are
  /// its parameters.
  void SequenceKey(const EscapeSequence& sequence, const std::vector<int>& numbers);
  void QueueKey(const TerminalKey& key);
  void QueueText(InputText text, uint8_t byte, bool starts_key);
  void QueueCharacter(std::string_view utf8);
  /// The events of a paste that did not convert whole, a character at a
  /// time, each with no GBK form marked where it stood.
  void QueuePasteByCharacter(std::string_view text, bool* first);

  SequenceMachine machine_{kPasteEnd, kPasteLongest};
  std::deque<Queued> events_;
  // The paste: its bytes (at most kPasteKept) and its length.
  std::string paste_;
  size_t paste_length_ = 0;
};

}  // namespace glyphdesk::platform::posix
