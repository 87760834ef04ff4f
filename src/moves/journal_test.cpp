/*
 * Checks the decision on one cut move, and the record's way through text and back, without running
 * a command. Three builders give the moves of a deletion, a restoration and an addition, each of
 * the later two derived from the one before. A table feeds made-up folder and registry states to
 * SettleMove and compares the kind and the commands it gives.
 */
#include "moves/journal.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/folders.h"

namespace glyphdesk {
namespace {

using Kind = Settling::Kind;
using Value = batch::RegistryValue;
constexpr Presence kIn = Presence::kPresent;
constexpr Presence kOut = Presence::kAbsent;
constexpr Presence kUnsure = Presence::kUnknown;

// The name holds a space and a percent sign, both special in a batch file, so quoting and doubling
// show in the lines built from it.
PlannedMove Delete() {
  PlannedMove move;
  move.name = "a b%.ttf";
  move.from = kFontsFolder;
  move.to = kBackupFolder;
  move.work = "~GlyphDesk-1-a-1.tmp";
  move.back = "~GlyphDesk-1-a-2.tmp";
  move.registry = PlannedMove::Registry::kRemove;
  move.key = "HKLM\\Software\\Microsoft\\Windows NT\\CurrentVersion\\Fonts";
  move.value = "A B (TrueType)";
  move.data = "a b%.ttf";
  return move;
}
// The same font the other way: the ends are swapped and the value is written instead of removed.
// The work names stay, now meant for the other folders.
PlannedMove Restore() {
  PlannedMove move = Delete();
  std::swap(move.from, move.to);
  move.registry = PlannedMove::Registry::kWrite;
  return move;
}
// An empty `from` is what makes SettleMove treat the move as a copy of a user's file; it has no
// way back, hence no `back`.
PlannedMove Add() {
  PlannedMove move = Restore();
  move.from.clear();
  move.back.clear();
  move.path = "E:\\fonts\\a b%.ttf";
  return move;
}

// The first four arguments have the same type, so a swapped pair would compile and test another
// state.
MoveState State(Presence source, Presence target, Presence work, Presence back,
                const Value& value) {
  MoveState state;
  state.source = source;
  state.target = target;
  state.work = work;
  state.back = back;
  state.value = value;
  return state;
}

/// What each line of a settling does, by its command.
std::vector<std::string> Commands(const Settling& settling) {
  std::vector<std::string> commands;
  for (const std::string& line : settling.lines) {
    if (line.rfind("if not exist ", 0) == 0) {
      commands.push_back("place");
    } else if (line.rfind("reg ", 0) == 0) {
      // The search starts behind "reg ", so the second word stays: "reg add ..." has its next
      // space at 7 and gives "reg add".
      commands.push_back(line.substr(0, line.find(' ', 4)));
    } else {
      commands.push_back(line.substr(0, line.find(' ')));
    }
  }
  return commands;
}

TEST(JournalTest, EachMoveIsFinishedOrUndoneFromWhatItLeft) {
  // Differs from the move's data in letter case only, so the cases also need the comparison to
  // ignore case.
  const Value ours{Value::Kind::kPresent, "A B%.TTF"};
  const Value theirs{Value::Kind::kPresent, "other.ttf"};
  const Value none{Value::Kind::kAbsent, ""};
  const Value unsure{};
  const struct Case {
    const char* what;
    PlannedMove move;
    MoveState state;  // source, target, work, back, value
    Kind kind;
    std::vector<std::string> commands;
  } cases[] = {
      {"delete: nothing happened yet",
       Delete(),
       State(kIn, kOut, kOut, kOut, ours),
       Kind::kUndone,
       {}},
      {"delete: between the move and its ren",
       Delete(),
       State(kOut, kOut, kIn, kOut, ours),
       Kind::kDone,
       {"ren", "reg delete"}},
      {"delete: after the ren, before the registry",
       Delete(),
       State(kOut, kIn, kOut, kOut, ours),
       Kind::kDone,
       {"reg delete"}},
      {"delete: done, another font's value stays",
       Delete(),
       State(kOut, kIn, kOut, kOut, theirs),
       Kind::kDone,
       {}},
      {"delete: the move cut while it copied",
       Delete(),
       State(kIn, kOut, kIn, kOut, ours),
       Kind::kUndone,
       {"del"}},
      {"delete: the name taken in the backup folder",
       Delete(),
       State(kOut, kIn, kIn, kOut, none),
       Kind::kUndone,
       {"place", "reg add"}},
      {"delete: on the way back",
       Delete(),
       State(kOut, kIn, kOut, kIn, none),
       Kind::kUndone,
       {"ren", "reg add"}},
      {"delete: a check that cannot tell",
       Delete(),
       State(kOut, kUnsure, kIn, kOut, ours),
       Kind::kUnknown,
       {}},
      {"delete: the registry cannot tell",
       Delete(),
       State(kOut, kOut, kIn, kOut, unsure),
       Kind::kUnknown,
       {}},
      {"restore: between the move and its ren",
       Restore(),
       State(kOut, kOut, kIn, kOut, none),
       Kind::kDone,
       {"ren", "reg add"}},
      {"restore: back in the backup folder, its value written",
       Restore(),
       State(kIn, kOut, kOut, kOut, ours),
       Kind::kUndone,
       {"reg delete"}},
      {"add: the copy under its work name",
       Add(),
       State(kIn, kOut, kIn, kOut, none),
       Kind::kUndone,
       {"del"}},
      {"add: after the ren, before the registry",
       Add(),
       State(kIn, kIn, kOut, kOut, none),
       Kind::kDone,
       {"reg add"}},
      {"add: done", Add(), State(kIn, kIn, kOut, kOut, ours), Kind::kDone, {}},
  };
  for (const Case& c : cases) {
    // `finish` is left at its default, true, so a font under its work name takes its name where
    // that is free.
    const Settling settling = SettleMove(c.move, c.state);
    EXPECT_EQ(settling.kind, c.kind) << c.what;
    // Order counts: the file's command comes before the registry's.
    EXPECT_EQ(Commands(settling), c.commands) << c.what;
    for (const std::string& line : settling.lines) {
      // Every line names the font's own file or value, literally.
      EXPECT_TRUE(line.find("a b%%.ttf") != std::string::npos ||
                  line.find("~GlyphDesk-1-a-") != std::string::npos ||
                  line.find("\"A B (TrueType)\"") != std::string::npos)
          << c.what << ": " << line;
    }
  }
}

TEST(JournalTest, ARecordReadsBackAsWrittenAndACutOneIsNone) {
  Journal journal;
  journal.moves = {Delete(), Add()};
  journal.moves[1].name = "\xCE\xA2\xC8\xED\xD1\xC5\xBA\xDA.ttf";  // GBK bytes
  // With kNone the word is still written, while the three empty strings are left out and have to
  // read back as empty.
  journal.moves[1].registry = PlannedMove::Registry::kNone;
  journal.moves[1].key.clear();
  journal.moves[1].value.clear();
  journal.moves[1].data.clear();
  const std::string text = JournalText(journal);
  const std::optional<Journal> read = ParseJournal(text);
  ASSERT_TRUE(read);
  ASSERT_EQ(read->moves.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const PlannedMove &a = journal.moves[i], &b = read->moves[i];
    EXPECT_EQ(
        std::tie(a.name, a.from, a.path, a.to, a.work, a.back, a.registry, a.key, a.value, a.data),
        std::tie(b.name, b.from, b.path, b.to, b.work, b.back, b.registry, b.key, b.value, b.data));
  }
  // Four bytes are the line end and the closing text's last character, two bytes in GBK. The
  // shortened line matches neither the closing text nor a label, so the record is refused.
  EXPECT_FALSE(ParseJournal(text.substr(0, text.size() - 4))) << "cut before its last line";
  EXPECT_FALSE(ParseJournal("")) << "empty";
  EXPECT_FALSE(ParseJournal("not a record\r\n")) << "another file";
}

}  // namespace
}  // namespace glyphdesk
