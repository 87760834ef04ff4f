#include "platform/posix/terminal_sequences.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace glyphdesk::platform::posix {
namespace {

/// Writes down every action as a short word.
class Recorder final : public SequenceActions {
 public:
  std::vector<std::string> seen;
  /// Dispatch asks for a pass-through when the final byte is this.
  char pass_through_after = 0;

  void Print(uint8_t byte) override { seen.push_back("print " + std::string(1, char(byte))); }
  void Character(std::string_view utf8) override { seen.push_back("char " + std::string(utf8)); }
  void NotUtf8() override { seen.push_back("not-utf8"); }
  void Escape(bool doubled) override { seen.push_back(doubled ? "esc esc" : "esc"); }
  void EscapeThen(uint8_t byte) override { seen.push_back("esc " + std::string(1, char(byte))); }
  bool Dispatch(const EscapeSequence& s) override {
    seen.push_back("dispatch " + Describe(s));
    return s.final == pass_through_after;
  }
  void Break(const EscapeSequence& s) override { seen.push_back("break " + Describe(s)); }
  void PassThrough(std::string_view bytes) override {
    seen.push_back("data " + std::string(bytes));
  }
  void PassThroughEnd() override { seen.push_back("end"); }

 private:
  static std::string Describe(const EscapeSequence& s) {
    std::string text = s.kind == EscapeSequence::Kind::kSs3          ? "ss3"
                       : s.kind == EscapeSequence::Kind::kCsiBracket ? "csi["
                                                                     : "csi";
    if (s.after_escape) text += "+esc";
    text += " '" + std::string(s.parameters) + "'";
    if (s.cut) text += " cut";
    if (s.intermediates) text += " inter";
    if (s.final) text += " " + std::string(1, s.final);
    return text;
  }
};

std::vector<std::string> Actions(std::string_view bytes, char pass_through_after = 0) {
  SequenceMachine machine("\x1b[201~", 8);
  Recorder recorder;
  recorder.pass_through_after = pass_through_after;
  machine.Feed(bytes, recorder);
  machine.Flush(recorder);
  return recorder.seen;
}

using Seen = std::vector<std::string>;

// The machine reports forms only; what they mean is its actions' business.
TEST(SequenceMachine, ReportsEachFormWithItsParts) {
  const struct {
    std::string bytes;
    Seen seen;
  } cases[] = {
      {"a\x7f", {"print a", "print \x7f"}},
      {"\xe4\xb8\xad", {"char \xe4\xb8\xad"}},
      {"\xff\xe4\xb8", {"not-utf8", "not-utf8"}},  // no lead; cut short at the end
      {"\xe4z", {"not-utf8", "print z"}},          // the breaking byte counts again
      {"\x1b", {"esc"}},
      {"\x1b\x1b", {"esc esc"}},
      {"\x1bq", {"esc q"}},
      {"\x1b\xe4\xb8\xad", {"esc", "char \xe4\xb8\xad"}},
      {"\x1b[1;5A", {"dispatch csi '1;5' A"}},
      {"\x1bO5P", {"dispatch ss3 '5' P"}},
      {"\x1b\x1b[B", {"dispatch csi+esc '' B"}},
      {"\x1b[?1;2c", {"dispatch csi '?1;2' c"}},
      {"\x1b[1 q", {"dispatch csi '1 ' inter q"}},
      {"\x1b[[C", {"dispatch csi[ '' C"}},
      {"\x1b[12\x01", {"break csi '12'", "print \x01"}},
      {"\x1b[", {"break csi ''"}},
      {"\x1b[12", {}},  // a longer sequence cut short by the end
      {"\x1b" + std::string("[") + std::string(40, '1') + "\x01", {"print \x01"}},
      {"\x1b]0;title\x07x", {"print x"}},
      {"\x1bPq\x1b\\x", {"print x"}},
      {"\x1b]0;t\x1b[A", {"dispatch csi '' A"}},  // ESC that is no ST
      {"\x1b]", {"esc ]"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Actions(c.bytes), c.seen) << c.bytes;
}

TEST(SequenceMachine, APassThroughRunsToItsTerminatorOrItsLongest) {
  const struct {
    std::string bytes;
    Seen seen;
  } cases[] = {
      {"\x1b[~ab\x1b[201~c", {"dispatch csi '' ~", "data a", "data b", "end", "print c"}},
      // A part of the terminator that breaks off is data.
      {"\x1b[~\x1b[20x", {"dispatch csi '' ~", "data \x1b[20", "data x", "end"}},
      {"\x1b[~a\x1b[2", {"dispatch csi '' ~", "data a", "data \x1b[2", "end"}},
      // Eight bytes at most, then the bytes count again.
      {"\x1b[~123456789",
       {"dispatch csi '' ~", "data 1", "data 2", "data 3", "data 4", "data 5", "data 6", "data 7",
        "data 8", "end", "print 9"}},
  };
  for (const auto& c : cases) EXPECT_EQ(Actions(c.bytes, '~'), c.seen) << c.bytes;
}

TEST(SequenceMachine, NumbersOfParameters) {
  EXPECT_EQ(SequenceNumbers(""), std::vector<int>({0}));
  EXPECT_EQ(SequenceNumbers("1;5"), std::vector<int>({1, 5}));
  EXPECT_EQ(SequenceNumbers(";3"), std::vector<int>({0, 3}));
  EXPECT_EQ(SequenceNumbers("123456"), std::vector<int>({9999}));
}

}  // namespace
}  // namespace glyphdesk::platform::posix
