/*
 * Feeds Reconcile made-up answers for one font's move and checks how it reads them, with no
 * command run and no file touched. The small builders make a planned move and the checks' answers;
 * the table pairs them with an expected outcome, and one loop puts each row through Reconcile.
 * Rows differ in whether the font is moved back from the backup folder or copied from a user's
 * path, and in which answer went wrong or was cut.
 */
#include "moves/move_plan.h"

#include <gtest/gtest.h>

#include <string>

#include "common/folders.h"
#include "support/screen.h"

namespace glyphdesk {
namespace {

using Kind = StepOutcome::Kind;
using testing::Utf8;

// The two work names differ so that a row can tell which one the font was left under: work_left
// "1" must give the name in `work`, back_left "1" the name in `back`.
PlannedMove Restoring() {
  PlannedMove move;
  move.name = "a.ttf";
  move.from = kBackupFolder;
  move.to = kFontsFolder;
  move.work = "~GlyphDesk-w.tmp";
  move.back = "~GlyphDesk-b.tmp";
  return move;
}
// A copy leaves its source where it is, so there is no folder in `from` and no work name for a way
// back; the file is given by `path` instead.
PlannedMove Adding() {
  PlannedMove move = Restoring();
  move.from.clear();
  move.back.clear();
  move.path = "E:\\a.ttf";
  return move;
}

// Sets no presence, size or listed name, so it suits the placement and way-back answers, which are
// read by status and words.
FileCheck Status(const char* status, const char* said = "") {
  FileCheck check;
  check.status = status;
  check.said = said;
  return check;
}
// The default listed name equals the move's own name; rows pass "A.TTF" to stand for a different
// file whose name differs only in letter case.
FileCheck File(const char* size, const char* listed = "a.ttf") {
  FileCheck check;
  check.presence = Presence::kPresent;
  check.size = ShortText(size);
  check.listed_name = listed;
  check.status = "0";
  return check;
}
FileCheck NoFile() {
  FileCheck check;
  check.presence = Presence::kAbsent;
  check.status = "1";
  return check;
}

// An empty string for a flag or a status stands for an answer that was cut, which is not the same
// as "0".
MoveAnswers Answers(FileCheck placed, const char* work_there, FileCheck back, const char* work_left,
                    const char* back_left, FileCheck target, FileCheck source) {
  MoveAnswers answers;
  answers.placed = std::move(placed);
  answers.work_there = work_there;
  answers.back = std::move(back);
  answers.work_left = work_left;
  answers.back_left = back_left;
  answers.target = std::move(target);
  answers.source = std::move(source);
  return answers;
}

TEST(ReconcileTest, EachMoveIsReadFromWhatTheChecksFound) {
  const char kRenTaken[] = "\xB4\xE6\xD4\xDA";  // the interpreter's words, GBK
  const struct Case {
    const char* what;
    PlannedMove move;
    MoveAnswers answers;  // placed, work there, back, work left, back left, target, source
    Kind kind;
    std::string reason;  // UTF-8, or the interpreter's words
    bool not_whole = false;
  } cases[] = {
      {"moved", Restoring(), Answers(Status("0"), "0", Status("0"), "0", "0", File("10"), NoFile()),
       Kind::kMoved, ""},
      {"another letter case left behind is another file", Restoring(),
       Answers(Status("0"), "0", Status("0"), "0", "0", File("10"), File("3", "A.TTF")),
       Kind::kMoved, ""},
      {"the name was taken: back where it was", Restoring(),
       Answers(Status("1", kRenTaken), "1", Status("0"), "0", "0", File("99", "A.TTF"), File("10")),
       Kind::kNameTaken, kRenTaken},
      {"the way back stopped under the first work name", Restoring(),
       Answers(Status("1"), "1", Status("1"), "1", "0", File("99", "A.TTF"), NoFile()),
       Kind::kLeftUnderWork, "文件没有取回原名，现名为 ~GlyphDesk-w.tmp"},
      {"the way back stopped under the second work name", Restoring(),
       Answers(Status("1"), "1", Status("1"), "0", "1", File("99", "A.TTF"), NoFile()),
       Kind::kLeftUnderWork, "文件没有取回原名，现名为 ~GlyphDesk-b.tmp"},
      {"the source was not there", Restoring(),
       Answers(Status("1", kRenTaken), "0", Status("1"), "0", "0", NoFile(), NoFile()),
       Kind::kNotMoved, kRenTaken},
      {"success said without the font", Restoring(),
       Answers(Status("0"), "0", Status("0"), "0", "0", NoFile(), File("10")), Kind::kNotMoved,
       "文件没有完整移动。"},
      {"an answer cut", Restoring(), Answers(Status("0"), "", Status(""), "", "", {}, FileCheck{}),
       Kind::kCannotTell, "无法确定文件是否存在，没有执行。"},
      {"a copy arrived whole", Adding(),
       Answers(Status("0"), "0", Status("0"), "0", "0", File("10"), FileCheck{}), Kind::kMoved, ""},
      {"a copy that took its name in part is this copy's own", Adding(),
       Answers(Status("0"), "0", Status("0"), "0", "0", File("4"), FileCheck{}), Kind::kNotMoved,
       "文件没有完整复制。", true},
      {"a copy whose name was taken is deleted", Adding(),
       Answers(Status("1", kRenTaken), "1", Status("0"), "0", "0", File("99", "A.TTF"),
               FileCheck{}),
       Kind::kNameTaken, kRenTaken},
  };
  for (const Case& c : cases) {
    // Fresh for each row: Reconcile is described as turning it true, so a value kept from the
    // partial copy's row would fail the row after it.
    bool not_whole = false;
    // Every row's file was 10 bytes before its move, so a target of "10" is whole, "4" is a
    // partial copy and "99" is someone else's file.
    const StepOutcome outcome = Reconcile(c.move, ShortText("10"), c.answers, &not_whole);
    EXPECT_EQ(outcome.kind, c.kind) << c.what;
    const std::string reason(outcome.reason.View());
    // The interpreter's words match as raw bytes, the program's own reasons once turned into
    // UTF-8.
    EXPECT_TRUE(reason == c.reason || Utf8(reason) == c.reason) << c.what << ": " << Utf8(reason);
    EXPECT_EQ(not_whole, c.not_whole) << c.what;
  }
}

}  // namespace
}  // namespace glyphdesk
