// What the add screen's line holds for the bytes a terminal sends: typed
// keys, pastes and drops, terminal replies. The bytes go through the
// terminal's input parser and the console layer into the line editor, as in
// the program, and the paths of the line are read as the add screen reads
// them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/path_line_editor.h"
#include "platform/posix/terminal_input.h"
#include "screens/entered_paths.h"
#include "support/screen.h"

namespace glyphdesk {
namespace {

using platform::posix::TerminalInputParser;
using testing::TestScreen;

/// How the line ended.
enum class End { kAccepted, kAbandoned, kStillOpen };

struct Entry {
  End end = End::kStillOpen;
  std::string text;
  bool inexact = false;
  bool cut = false;
  std::string row;  // the line's row on the screen, GBK
};

/// In a list of reads: the terminal keeps quiet long enough for what is held
/// to be taken as it stands.
const std::string kPause = "<pause>";

/// Feeds `reads` to a terminal parser one read at a time, then a pause, and
/// edits a line of the events.
Entry EntryOf(const std::vector<std::string>& reads) {
  TerminalInputParser parser;
  TestScreen screen;
  screen.device().SetCursor({0, 6});
  for (const std::string& bytes : reads) {
    if (bytes == kPause) {
      parser.Flush();
    } else {
      parser.Feed(bytes);
    }
  }
  parser.Flush();
  while (parser.HasEvent()) screen.device().QueueEvent(parser.NextEvent());
  Entry entry;
  try {
    const PathLine line = ReadPathLine(screen.console(), 7);
    entry.end = line.abandoned ? End::kAbandoned : End::kAccepted;
    entry.text = line.text;
    entry.inexact = line.inexact;
    entry.cut = line.cut;
    entry.row = screen.device().Row(6);
  } catch (const platform::InputExhausted&) {
    entry.end = End::kStillOpen;
  }
  return entry;
}

std::string Paste(const std::string& text) {
  return "\x1b[200~" + text + "\x1b[201~";
}

const std::string kBreak(1, kPathBreak);

TEST(PathEntry, BytesFromTheTerminalGiveTheLineAndItsPaths) {
  using Paths = std::vector<std::string>;
  const struct {
    const char* what;
    std::vector<std::string> reads;
    End end;
    std::string text;
    Paths paths;
    bool inexact = false;
    bool cut = false;
  } cases[] = {
      {"typed and confirmed", {"/tmp/a.ttf\r"}, End::kAccepted, "/tmp/a.ttf", {"/tmp/a.ttf"}},
      {"Ctrl+P typed leaves", {"/tmp/a\x10"}, End::kAbandoned, "/tmp/a", {"/tmp/a"}},
      // Inside a paste nothing is a key.
      {"Ctrl+P 7 1 0 in a dropped name",
       {Paste("/tmp/a\x10"
              "710.ttf")},
       End::kStillOpen,
       "",
       {}},
      {"the same, then Enter",
       {Paste("/tmp/a\x10"
              "710.ttf") +
        "\r"},
       End::kAccepted,
       "/tmp/a\x10"
       "710.ttf",
       {"/tmp/a\x10"
        "710.ttf"}},
      {"a line break at the end of a paste confirms nothing",
       {Paste("/tmp/a.ttf\n")},
       End::kStillOpen,
       "",
       {}},
      {"line breaks separate dropped paths",
       {Paste("/tmp/a.ttf\r\n/tmp/b c.ttf\r/tmp/d.ttf\n") + "\r"},
       End::kAccepted,
       "/tmp/a.ttf" + kBreak + "/tmp/b c.ttf" + kBreak + "/tmp/d.ttf" + kBreak,
       {"/tmp/a.ttf", "/tmp/b c.ttf", "/tmp/d.ttf"}},
      {"escapes in a paste are its bytes",
       {Paste("/tmp/a\x1b[D.ttf") + "\r"},
       End::kAccepted,
       "/tmp/a\x1b[D.ttf",
       {"/tmp/a\x1b[D.ttf"}},
      {"a paste whose end never comes ends at a pause; keys follow",
       {"\x1b[200~/tmp/a.ttf", kPause, "\x10"},
       End::kAbandoned,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"}},
      // Drops as terminals quote them, and the same typed by hand.
      {"a dropped path in single quotes",
       {Paste("'/tmp/My Fonts/a b.ttf' ") + "\r"},
       End::kAccepted,
       "'/tmp/My Fonts/a b.ttf' ",
       {"/tmp/My Fonts/a b.ttf"}},
      {"two dropped at once",
       {Paste("'/tmp/a b.ttf' '/tmp/it'\\''s.ttf' ") + "\r"},
       End::kAccepted,
       "'/tmp/a b.ttf' '/tmp/it'\\''s.ttf' ",
       {"/tmp/a b.ttf", "/tmp/it's.ttf"}},
      {"a double quote in a dropped name stays in its one path",
       {Paste("'/tmp/a \"b\" c.ttf' ") + "\r"},
       End::kAccepted,
       "'/tmp/a \"b\" c.ttf' ",
       {"/tmp/a \"b\" c.ttf"}},
      {"a single-quoted path typed",
       {"'/tmp/a b.ttf'\r"},
       End::kAccepted,
       "'/tmp/a b.ttf'",
       {"/tmp/a b.ttf"}},
      // One conversion: an exact GBK form, or the line is marked.
      {"the euro sign then Enter ends the line",
       {"/tmp/\xe2\x82\xac\r"},
       End::kAccepted,
       "/tmp/\x80",
       {"/tmp/\x80"}},
      {"the euro sign pasted",
       {Paste("/tmp/\xe2\x82\xac") + "\r"},
       End::kAccepted,
       "/tmp/\x80",
       {"/tmp/\x80"}},
      {"Chinese typed",
       {"/tmp/\xe9\x9b\x85.ttf\r"},
       End::kAccepted,
       "/tmp/\xd1\xc5.ttf",
       {"/tmp/\xd1\xc5.ttf"}},
      {"an emoji typed",
       {"/tmp/a\xf0\x9f\x98\x80.ttf\r"},
       End::kAccepted,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"},
       true},
      {"an emoji dropped",
       {Paste("/tmp/a\xf0\x9f\x98\x80.ttf") + "\r"},
       End::kAccepted,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"},
       true},
      {"bytes that are no UTF-8",
       {"/tmp/a\xff.ttf\r"},
       End::kAccepted,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"},
       true},
      // Terminal replies and sequences that name no key leave nothing.
      {"an OSC reply ended by BEL",
       {"/tmp/a\x1b]11;rgb:0000/0000/0000\x07.ttf\r"},
       End::kAccepted,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"}},
      {"an OSC reply ended by ST",
       {"/tmp/a\x1b]10;?\x1b\\.ttf\r"},
       End::kAccepted,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"}},
      {"a DCS reply",
       {"/tmp/a\x1bP>|xterm(388)\x1b\\.ttf\r"},
       End::kAccepted,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"}},
      {"APC, PM and SOS",
       {"/tmp/a\x1b_G\x1b\\\x1b^p\x07\x1bXs\x1b\\.ttf\r"},
       End::kAccepted,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"}},
      {"a reply split over reads",
       {"/tmp/a\x1b]11;rgb:00", "00\x07.ttf\r"},
       End::kAccepted,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"}},
      {"unknown CSI sequences",
       {"/tmp/a\x1b[?1;2c\x1b[12;40R\x1b[I.ttf\r"},
       End::kAccepted,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"}},
      {"arrows edit nothing",
       {"/tmp/a\x1b[D\x1b[1;3C.ttf\r"},
       End::kAccepted,
       "/tmp/a.ttf",
       {"/tmp/a.ttf"}},
      // A paste is one path of any length here; its length is the add's
      // to judge.
      {"a paste past 255 bytes is whole",
       {Paste(std::string(300, 'x')) + "\r"},
       End::kAccepted,
       std::string(300, 'x'),
       {std::string(300, 'x')}},
  };
  for (const auto& c : cases) {
    const Entry entry = EntryOf(c.reads);
    EXPECT_EQ(entry.end, c.end) << c.what;
    if (c.end == End::kStillOpen) continue;
    EXPECT_EQ(entry.text, c.text) << c.what;
    EXPECT_EQ(entry.inexact, c.inexact) << c.what;
    EXPECT_EQ(entry.cut, c.cut) << c.what;
    EXPECT_EQ(PathsOfLine(entry.text), c.paths) << c.what;
  }
}

TEST(PathEntry, ACharacterWithNoGbkFormIsMarkedWhereItStood) {
  const struct {
    const char* what;
    std::string bytes;
    std::string row;
  } cases[] = {
      {"typed", "a\xf0\x9f\x98\x80.ttf\r", "a?.ttf"},
      {"dropped",
       Paste("'/a\xf0\x9f\x98\x80"
             "b\xff"
             ".ttf' ") +
           "\r",
       "'/a?b?.ttf'"},
      {"at the ends of a paste", Paste("\xf0\x9f\x98\x80x\xf0\x9f\x98\x80") + "\r", "?x?"},
  };
  for (const auto& c : cases) {
    const Entry entry = EntryOf({c.bytes});
    EXPECT_TRUE(entry.inexact) << c.what;
    EXPECT_EQ(entry.row, c.row) << c.what;
  }
}

}  // namespace
}  // namespace glyphdesk
