// Terminal input: bytes from the keyboard (keys, pastes, terminal replies)
// through the terminal input parser, the key decoder and the path line
// editor, as the add screen reads a path.
//
// The first byte of an input chooses what the rest is:
//   0x00-0x7F  terminal bytes, read in pieces: of (first & 0x3F) + 1 bytes
//              each, or with 0x40 set of 1 to 16 bytes at random;
//   0x80-0xFF  file paths, one a line, that a terminal delivers as a drop (a
//              bracketed paste of the paths, in single quotes or with an odd
//              first byte one a line), then Enter.
// Properties:
//   - the events do not depend on how the bytes are cut into reads;
//   - a control string (a terminal's reply) before the bytes changes none
//     of their events;
//   - an Alt-number is composed only from the keypad's digits, never from a
//     key of the cursor block (which the terminal marks as enhanced);
//   - the editor's line equals a model of its rules over the same key codes;
//   - inside a paste nothing is a key: its bytes come as pasted text;
//   - a drop gives the add screen each dropped path as one path, and no
//     other.
#include "platform/posix/terminal_input.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "console/key_decoder.h"
#include "console/path_line_editor.h"
#include "fuzz_check.h"
#include "platform/console_device.h"
#include "platform/encoding.h"
#include "screens/add_screen.h"
#include "screens/entered_paths.h"
#include "support/virtual_console.h"

namespace glyphdesk::fuzz {
namespace {

namespace ks = platform::key_state;
namespace vk = platform::vk;
using platform::InputEvent;
using platform::posix::TerminalInputParser;

struct QueuedEvent {
  InputEvent event;
  bool starts_key;
  friend bool operator==(const QueuedEvent&, const QueuedEvent&) = default;
};

void Take(TerminalInputParser& parser, std::vector<QueuedEvent>* events) {
  while (parser.HasEvent()) {
    const bool starts = parser.NextStartsKey();
    events->push_back({parser.NextEvent(), starts});
  }
}

/// The events of `bytes` read in the pieces `cuts` gives, the rest taken
/// as it comes, then the end of the input.
std::vector<QueuedEvent> EventsOf(std::string_view bytes, const std::vector<size_t>& cuts) {
  TerminalInputParser parser;
  std::vector<QueuedEvent> events;
  size_t at = 0;
  for (const size_t length : cuts) {
    if (at >= bytes.size()) break;
    const size_t piece = std::min(length, bytes.size() - at);
    parser.Feed(bytes.substr(at, piece));
    Take(parser, &events);
    at += piece;
  }
  if (at < bytes.size()) parser.Feed(bytes.substr(at));
  parser.Flush();
  Take(parser, &events);
  return events;
}

std::string DescribeEvent(const InputEvent& e) {
  return std::string(e.key_down ? "press" : "release") + " ch=" + std::to_string(e.char_byte) +
         " vk=" + std::to_string(e.virtual_key) + " scan=" + std::to_string(e.scan_code) +
         " state=" + std::to_string(e.control_state);
}

/// The pieces a header byte asks for.
std::vector<size_t> Cuts(uint8_t header, size_t total) {
  std::vector<size_t> cuts;
  if (header & 0x40) {
    uint32_t seed = 0x9E3779B9u ^ (header * 2654435761u) ^ static_cast<uint32_t>(total);
    for (size_t sum = 0; sum < total;) {
      seed = seed * 1664525u + 1013904223u;
      const size_t length = 1 + (seed >> 24) % 16;
      cuts.push_back(length);
      sum += length;
    }
  } else {
    const size_t length = (header & 0x3F) + 1u;
    cuts.assign((total + length - 1) / length, length);
  }
  return cuts;
}

/// The cut of the input into reads changes no event.
void CheckCutsChangeNothing(std::string_view bytes, const std::vector<QueuedEvent>& events,
                            uint8_t header) {
  const std::vector<QueuedEvent> whole = EventsOf(bytes, {});
  if (whole == events) return;
  size_t first = 0;
  while (first < whole.size() && first < events.size() && whole[first] == events[first]) ++first;
  std::string detail = "bytes: " + Shown(bytes) + "\nheader " + std::to_string(header) +
                       "\nwhole: " + std::to_string(whole.size()) +
                       " events, in pieces: " + std::to_string(events.size()) +
                       "; first difference at event " + std::to_string(first);
  if (first < whole.size()) detail += "\nwhole:     " + DescribeEvent(whole[first].event);
  if (first < events.size()) detail += "\nin pieces: " + DescribeEvent(events[first].event);
  Fail("events independent of how the bytes are cut into reads", detail);
}

/// A control string (OSC, DCS, APC, PM or SOS, ended by BEL or ST) made of
/// the input's bytes, sent before the input, changes none of its events: it
/// is swallowed whole, however it is cut into reads.
void CheckControlStringSwallowed(std::string_view bytes, uint8_t header,
                                 const std::vector<QueuedEvent>& whole) {
  static constexpr char kIntroducers[] = {']', 'P', '_', '^', 'X'};
  std::string body;
  for (const char c : bytes.substr(0, 4096)) {
    if (c != '\x07' && c != '\x1b') body += c;
  }
  const std::string string = std::string("\x1b") + kIntroducers[bytes.size() % 5] + body +
                             (header & 1 ? "\x1b\\" : "\x07");
  const std::string both = string + std::string(bytes);
  const std::vector<QueuedEvent> events = EventsOf(both, Cuts(header, both.size()));
  if (events == whole) return;
  Fail("a control string is swallowed whole",
       "string: " + Shown(string) + "\nbytes: " + Shown(bytes) +
           "\nevents: " + std::to_string(events.size()) + " with it, " +
           std::to_string(whole.size()) + " without");
}

bool IsAltKey(uint16_t key) {
  return key == vk::kMenu || key == vk::kLMenu || key == vk::kRMenu;
}

bool IsModifierOrLock(uint16_t key) {
  switch (key) {
    case vk::kShift:
    case vk::kControl:
    case vk::kMenu:
    case vk::kCapital:
    case vk::kNumLock:
    case vk::kScroll:
    case vk::kLShift:
    case vk::kRShift:
    case vk::kLControl:
    case vk::kRControl:
    case vk::kLMenu:
    case vk::kRMenu:
      return true;
    default:
      return false;
  }
}

/// The keypad digit of a scan code (the keypad keys with Num Lock on or
/// off), or -1.
int KeypadDigit(uint16_t scan) {
  static constexpr int kDigits[] = {7, 8, 9, -1, 4, 5, 6, -1, 1, 2, 3, 0};
  return scan >= 71 && scan <= 82 ? kDigits[scan - 71] : -1;
}

/// The rules of the Alt-number against the key decoder, event by event:
/// with Alt held, a digit of the keypad (not a key of the cursor block,
/// which is enhanced) adds a digit and yields nothing; the release of Alt
/// yields the number (modulo 256) when it is not 0; every other press of a
/// key that is no modifier yields one key.
void CheckAltNumbers(const std::vector<QueuedEvent>& events) {
  KeyDecoder decoder;
  bool composing = false;
  uint8_t number = 0;
  for (size_t i = 0; i < events.size(); ++i) {
    const InputEvent& event = events[i].event;
    // Pasted text and characters with no GBK form never reach the decoder.
    if (event.text != platform::InputText::kKey) continue;
    const std::optional<DecodedKey> key = decoder.Feed(event);
    std::optional<DecodedKey> expected;
    bool any_key = false;
    if (!event.key_down) {
      if (IsAltKey(event.virtual_key) && composing) {
        if (number != 0) expected = DecodedKey{number, false};
        composing = false;
        number = 0;
      }
    } else if (!IsModifierOrLock(event.virtual_key)) {
      const bool alt = event.control_state & (ks::kLeftAlt | ks::kRightAlt);
      const bool enhanced = event.control_state & ks::kEnhanced;
      const int digit = KeypadDigit(event.scan_code);
      if (alt && !enhanced && digit >= 0) {
        composing = true;
        number = static_cast<uint8_t>(number * 10 + digit);
      } else {
        any_key = true;
      }
    }
    const bool agrees = any_key ? key.has_value() : key == expected;
    FUZZ_CHECK(agrees, "an Alt-number composes the keypad's digits alone",
               "event " + std::to_string(i) + ": " + DescribeEvent(event) + "\ndecoder gave " +
                   (key ? std::to_string(key->code) + (key->extended ? " (extended)" : "")
                        : std::string("nothing")) +
                   ", the rules give " +
                   (any_key    ? std::string("a key")
                    : expected ? std::to_string(expected->code)
                               : std::string("nothing")));
  }
}

/// What the path line editor made of the input.
struct LineOutcome {
  bool ended = false;  // the input ended the line (else it ran out first)
  std::string text;
  bool abandoned = false;
  bool cut = false;
  bool inexact = false;
  friend bool operator==(const LineOutcome&, const LineOutcome&) = default;
};

std::string DescribeLine(const LineOutcome& line) {
  if (!line.ended) return "not ended";
  return "\"" + Shown(line.text) + "\"" + (line.abandoned ? " abandoned" : "") +
         (line.cut ? " cut" : "") + (line.inexact ? " inexact" : "");
}

/// A virtual console with `events` queued, and the console layer over it.
struct Screen {
  explicit Screen(const std::vector<QueuedEvent>& events) : console(device) {
    for (const QueuedEvent& queued : events) device.QueueEvent(queued.event);
  }
  platform::VirtualConsole device;
  Console console;
};

/// Everything the console reads from the events: keys, pastes and
/// characters with no GBK form.
std::vector<ConsoleInput> InputsOf(const std::vector<QueuedEvent>& events) {
  Screen screen(events);
  std::vector<ConsoleInput> inputs;
  try {
    for (;;) inputs.push_back(screen.console.ReadInput());
  } catch (const platform::InputExhausted&) {
  }
  return inputs;
}

/// The editor's rules: Enter, F2 and the keypad Enter end the line, Ctrl+P
/// abandons it, Backspace removes the last character, other extended keys
/// do nothing; a byte from 0x81 to 0xFE opens a two-byte character whose
/// second byte is the next key (0x80, code page 936's euro sign, is one
/// byte of its own). A paste is text, never keys: its line breaks (CR LF,
/// CR, LF) each one byte 0, its NUL a byte 1, a character with no GBK form
/// in it one more character where it stood. A character with no GBK form
/// takes a byte's room and is not stored. A character the line's room
/// (kMostEnteredBytes) cannot take whole is not stored and marks the line
/// cut, and so does the rest of its paste.
LineOutcome ModelLine(const std::vector<ConsoleInput>& inputs) {
  using Kind = ConsoleInput::Kind;
  LineOutcome line;
  // Each character: its bytes in the text (0 for one with no GBK form).
  std::vector<size_t> widths;
  size_t no_forms = 0;
  const auto append = [&](std::string_view character) {
    if (line.text.size() + no_forms + std::max<size_t>(character.size(), 1) > kMostEnteredBytes) {
      return false;
    }
    if (character.empty()) {
      ++no_forms;
    } else {
      line.text += character;
    }
    widths.push_back(character.size());
    return true;
  };
  size_t i = 0;
  // The next key code, pastes and characters with no form passed over.
  const auto next_key = [&]() -> std::optional<uint8_t> {
    while (i < inputs.size() && inputs[i].kind != Kind::kKey) ++i;
    if (i == inputs.size()) return std::nullopt;
    return inputs[i++].key;
  };
  const auto end = [&](bool abandoned) {
    line.ended = true;
    line.abandoned = abandoned;
    line.inexact = no_forms > 0;
    return line;
  };
  while (i < inputs.size()) {
    const ConsoleInput& input = inputs[i++];
    if (input.kind == Kind::kNoGbkForm) {
      if (!append("")) line.cut = true;
      continue;
    }
    if (input.kind == Kind::kPaste) {
      const std::string& text = input.text;
      bool whole = true;
      size_t next_no_form = 0;
      for (size_t at = 0; whole;) {
        while (whole && next_no_form < input.no_form_at.size() &&
               input.no_form_at[next_no_form] <= at) {
          whole = append("");
          ++next_no_form;
        }
        if (!whole || at >= text.size()) break;
        const auto byte = static_cast<uint8_t>(text[at]);
        size_t length = byte >= 0x81 && byte <= 0xFE && at + 1 < text.size() ? 2 : 1;
        std::string character = text.substr(at, length);
        if (byte == '\r' || byte == '\n') {
          if (text.compare(at, 2, "\r\n") == 0) length = 2;
          character = std::string(1, '\0');
        } else if (byte == 0) {
          character = "\x01";
        }
        whole = append(character);
        at += length;
      }
      if (!whole || input.cut) line.cut = true;
      continue;
    }
    const uint8_t code = input.key;
    if (code == 13) return end(false);
    if (code == 0) {
      const std::optional<uint8_t> extended = next_key();
      if (!extended) break;
      if (*extended == 60 || *extended == 28) return end(false);
      continue;
    }
    if (code == 8) {
      if (!widths.empty()) {
        if (widths.back() == 0) {
          --no_forms;
        } else {
          line.text.resize(line.text.size() - widths.back());
        }
        widths.pop_back();
      }
      continue;
    }
    if (code == 16) return end(true);
    std::string character(1, static_cast<char>(code));
    if (code >= 0x81 && code <= 0xFE) {
      const std::optional<uint8_t> second = next_key();
      if (!second) break;
      character += static_cast<char>(*second);
    }
    if (!append(character)) line.cut = true;
  }
  line.ended = false;
  return line;
}

LineOutcome EditLine(const std::vector<QueuedEvent>& events) {
  Screen screen(events);
  LineOutcome line;
  try {
    const PathLine read = ReadPathLine(screen.console, 3);
    line.ended = true;
    line.text = read.text;
    line.abandoned = read.abandoned;
    line.cut = read.cut;
    line.inexact = read.inexact;
  } catch (const platform::InputExhausted&) {
    line = LineOutcome{};
  }
  return line;
}

std::string DescribeInputs(const std::vector<ConsoleInput>& inputs) {
  std::string shown;
  for (size_t i = 0; i < inputs.size() && i < 64; ++i) {
    const ConsoleInput& input = inputs[i];
    switch (input.kind) {
      case ConsoleInput::Kind::kKey:
        shown += std::to_string(input.key) + " ";
        break;
      case ConsoleInput::Kind::kNoGbkForm:
        shown += "no-form ";
        break;
      case ConsoleInput::Kind::kPaste:
        shown += "paste[" + Shown(input.text, 40) + "]" + (input.inexact ? "inexact" : "") +
                 (input.cut ? "cut" : "") + " ";
        break;
    }
  }
  return shown;
}

void CheckEditor(std::string_view bytes, const std::vector<QueuedEvent>& events) {
  const std::vector<ConsoleInput> inputs = InputsOf(events);
  const LineOutcome model = ModelLine(inputs);
  const LineOutcome edited = EditLine(events);
  if (!model.ended && !edited.ended) return;
  FUZZ_CHECK(edited == model, "the editor's line follows its rules",
             "bytes: " + Shown(bytes) + "\ninput: " + DescribeInputs(inputs) +
                 "\neditor: " + DescribeLine(edited) + "\nrules:  " + DescribeLine(model));
}

/// The paths of the drop: the lines of `text`, printable ASCII kept and
/// every other byte standing for one Chinese character.
std::vector<std::string> DroppedFiles(std::string_view text) {
  std::vector<std::string> files(1);
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\n') {
      files.emplace_back();
    } else if (byte >= 0x20 && byte < 0x7F) {
      files.back() += c;
    } else if (byte >= 0x80) {
      files.back() += "\xE5\xAD\x97";  // UTF-8 of a character GBK holds
    }
  }
  std::erase_if(files, [](const std::string& file) { return file.empty(); });
  return files;
}

/// A terminal's drop, in a bracketed paste, then Enter: each path in single
/// quotes (a quote inside as '\\''), a space after each; or with `lines`,
/// each path bare on a line of its own.
std::string DropBytes(const std::vector<std::string>& files, bool lines) {
  std::string paste;
  for (const std::string& file : files) {
    if (lines) {
      if (!paste.empty()) paste += "\r\n";
      paste += file;
      continue;
    }
    paste += '\'';
    for (const char c : file) {
      if (c == '\'') {
        paste += "'\\''";
      } else {
        paste += c;
      }
    }
    paste += "' ";
  }
  return "\x1b[200~" + paste + "\x1b[201~\r";
}

/// Inside a paste nothing is a key: its events are its bytes, then its end,
/// then the Enter after it.
void CheckPasteIsData(const std::string& bytes, const std::vector<QueuedEvent>& events) {
  using platform::InputText;
  const std::string_view body = std::string_view(bytes).substr(6, bytes.size() - 6 - 7);
  std::string pasted;
  size_t i = 0;
  while (i < events.size() && events[i].event.text == InputText::kPastedByte) {
    pasted += static_cast<char>(events[i++].event.char_byte);
  }
  const bool ended = i < events.size() && events[i].event.text == InputText::kPasteEnd;
  const bool enter_after = ended && i + 1 < events.size() &&
                           events[i + 1].event.text == InputText::kKey &&
                           events[i + 1].event.char_byte == '\r';
  FUZZ_CHECK(ended && enter_after && pasted == platform::Utf8ToGbkExactly(body),
             "inside a paste nothing is a key",
             "bytes: " + Shown(bytes) + "\npasted bytes: " + Shown(pasted) + "\nthen " +
                 (i < events.size() ? DescribeEvent(events[i].event) : std::string("nothing")));
}

void CheckDrop(std::string_view text, bool lines) {
  std::vector<std::string> files = DroppedFiles(text);
  if (lines) {
    // A bare path that begins or ends with a quote reads as a quoted one.
    for (std::string& file : files) {
      for (char* end : {&file.front(), &file.back()}) {
        if (*end == '\'' || *end == '"') *end = '_';
      }
    }
  }
  if (files.empty()) return;
  const std::string bytes = DropBytes(files, lines);
  const std::vector<QueuedEvent> events = EventsOf(bytes, {});
  CheckPasteIsData(bytes, events);
  const LineOutcome line = EditLine(events);
  FUZZ_CHECK(line.ended && !line.abandoned, "a drop ends with its Enter", "bytes: " + Shown(bytes));
  if (line.cut) return;
  // Every dropped file is one path, a name that no command can carry (one
  // with a double quote) too: the add screen refuses it, and nothing else.
  std::vector<std::string> expected;
  for (const std::string& file : files) {
    if (file.find_first_not_of(' ') != std::string::npos) {
      expected.push_back(*platform::Utf8ToGbkExactly(file));
    }
  }
  const std::vector<std::string> paths = PathsOfLine(line.text);
  std::string detail = "dropped:";
  for (const std::string& file : expected) detail += " [" + Shown(file) + "]";
  detail += "\nline: " + Shown(line.text) + "\npaths:";
  for (const std::string& path : paths) detail += " [" + Shown(path) + "]";
  for (const std::string& path : paths) {
    FUZZ_CHECK(std::find(expected.begin(), expected.end(), path) != expected.end(),
               "a drop gives no path that was not dropped", detail);
  }
  FUZZ_CHECK(paths == expected, "a drop gives every dropped path, each as one path", detail);
}

}  // namespace
}  // namespace glyphdesk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace glyphdesk::fuzz;
  if (size == 0) return 0;
  const uint8_t header = data[0];
  const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
  if (header & 0x80) {
    CheckDrop(bytes, header & 1);
    return 0;
  }
  const std::vector<QueuedEvent> events = EventsOf(bytes, Cuts(header, bytes.size()));
  CheckCutsChangeNothing(bytes, events, header);
  CheckControlStringSwallowed(bytes, header, events);
  CheckAltNumbers(events);
  // The editor reads a line of a few hundred keys; a long input is there
  // for the parser's sake.
  if (events.size() <= 8192) CheckEditor(bytes, events);
  return 0;
}
