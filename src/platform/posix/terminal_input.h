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
// delivers a file dropped onto it, is taken as typed text, its escape bytes
// dropped; the single quotes a terminal puts around a dropped path are taken
// off (DroppedPaths).
//
// Dropped: a character with no GBK form, bytes that are not UTF-8, and escape
// sequences that are complete but name no key (terminal replies, mouse and
// focus reports).
#pragma once

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>

#include "platform/console_device.h"

namespace glyphdesk::platform::posix {

/// The text of a one-line paste, spaces at its ends taken off. Terminals put
/// a dropped path that holds spaces in single quotes (a quote inside as
/// '\'') and a space after it; when the paste is nothing but such words and
/// some are quoted, the paths come out bare: one path as it is, several each
/// in double quotes, as the Windows console delivers dropped files. Any
/// other paste stays as it is.
std::string DroppedPaths(std::string_view paste);

class TerminalInputParser {
 public:
  /// Takes bytes as they arrive and queues the events of every key they
  /// complete. Bytes that may still be the start of a longer sequence (ESC,
  /// ESC [, part of a UTF-8 character) are held until more bytes come or
  /// Flush is called.
  void Feed(std::string_view bytes);

  /// No more bytes follow the held ones for now (a terminal kept quiet for a
  /// moment) or ever (the end of a script): a lone ESC is the Escape key,
  /// ESC followed by "[" or "O" is Alt with that key, a longer sequence cut
  /// short and a UTF-8 character cut short are dropped.
  void Flush();

  /// Bytes are held waiting for the rest of a sequence. Within a paste the
  /// rest is sure to come, however long it takes.
  bool Waiting() const { return !held_.empty() && !in_paste_; }

  bool HasEvent() const { return !events_.empty(); }
  /// The oldest queued event is the first of a key's events (its press, or
  /// the press of a character's first GBK byte), not one that comes with the
  /// key before it. HasEvent() must be true.
  bool NextStartsKey() const { return events_.front().starts_key; }
  /// The oldest queued event; HasEvent() must be true.
  InputEvent NextEvent();

 private:
  /// Takes complete keys off the front of held_; with `final`, a sequence
  /// cut short is resolved as Flush describes instead of waiting.
  void Drain(bool final);
  /// Queues the keys of bytes that are typed text, with no escape sequence.
  void QueueText(std::string_view text);

  struct Queued {
    InputEvent event;
    bool starts_key;
  };

  std::string held_;
  std::deque<Queued> events_;
  bool in_paste_ = false;
  std::string paste_;  // the pasted bytes so far
};

}  // namespace glyphdesk::platform::posix
