// The one-name checks: whether a file of a given name is in a folder, and
// how big it is, asked of that one file by a "dir" of its path, several
// checks in the batch file of an action. Their answers are taken into
// Path.Txt in the current directory.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "batch/work_files.h"
#include "common/short_text.h"

namespace glyphdesk {

/// What a check found.
enum class Presence {
  kPresent,  ///< a file of the name, its listing whole: `size` holds its size
  kAbsent,   ///< the interpreter said there is no such file (or folder it is in)
  kFolder,   ///< a folder stands under the name
  kUnknown,  ///< the answer is cut, empty, unreadable or not of this batch
};

struct FileCheck {
  Presence presence = Presence::kUnknown;
  ShortText size;  ///< decimal digits, for kPresent
  /// The name as the listing wrote it, for kPresent: the one asked for in
  /// its own letter case where the folder holds it so, else another case.
  std::string listed_name;
  /// The exit status the interpreter gave, as it wrote it; empty when the
  /// answer did not arrive.
  std::string status;
  /// For a status answer: the first line the commands before it wrote into
  /// the checks file (their messages, when sent there), else empty.
  std::string said;
  /// The interpreter said the path is too long for Windows (the answer is
  /// kUnknown then, whatever else it listed).
  bool too_long = false;
};

/// A handle to one answer of a batch's checks, given when it is asked.
class CheckAnswer {
 public:
  CheckAnswer() = default;

 private:
  friend class Checks;
  friend class CheckAnswers;
  explicit CheckAnswer(size_t index) : index_(index) {}
  size_t index_ = 0;
};

/// The answers of one batch's checks, read after it ran.
class CheckAnswers {
 public:
  explicit CheckAnswers(std::vector<FileCheck> answers) : answers_(std::move(answers)) {}
  const FileCheck& operator[](CheckAnswer answer) const { return answers_.at(answer.index_); }
  /// Every answer, in the order asked.
  const std::vector<FileCheck>& All() const { return answers_; }

 private:
  std::vector<FileCheck> answers_;
};

/// The checks of one batch file: asked while the batch is built, read after
/// it ran. Names are whole, of any length.
class Checks {
 public:
  /// The checks of a batch of the run whose texts `work_names` gives.
  explicit Checks(work_files::WorkNames& work_names);

  /// Asks about the file `name` in `folder` (a folder as the program writes
  /// it, such as kFontsFolder): appends the check's lines to `lines` and
  /// gives the handle of its answer.
  CheckAnswer Ask(std::string_view folder, std::string_view name, std::vector<std::string>* lines);
  /// The same for a path the user gave, `name` being its file name.
  CheckAnswer AskPath(std::string_view path, std::string_view name,
                      std::vector<std::string>* lines);

  /// Starts the checks file afresh, so that what the lines after it write
  /// there is all the first answer reads; for a batch whose first answer is
  /// a status.
  void Open(std::vector<std::string>* lines) const;

  /// Takes the exit status of the line before it (kUnknown with `status`),
  /// and in `said` what the lines since the answer before wrote there.
  CheckAnswer AskStatus(std::vector<std::string>* lines);
  /// Whether the file at the path `operand` exists when the line runs:
  /// status "1" when it does, "0" when not.
  CheckAnswer AskExists(const std::string& operand, std::vector<std::string>* lines);

  /// After the batch ran: the answers, in the order asked. An answer whose
  /// lines did not all arrive, in this batch's run, is kUnknown.
  CheckAnswers Read() const;

 private:
  CheckAnswer AskOperand(const std::string& operand, std::string_view name,
                         std::vector<std::string>* lines);

  std::string token_;  ///< marks this batch's answers apart from older ones
  std::vector<std::string> names_;
  /// For each check of a name: the last component of its folder as the
  /// operand wrote it, "" when not written or a variable.
  std::vector<std::string> folders_;
};

/// Reads the answers of the checks in the text of a checks file: each
/// answer the listing lines of one "dir", then its mark line. An answer is
/// evidence only when its heading names the folder listed: the folder of
/// the name for a folder; for a file the folder whose last component
/// `folders` gives (none given: any).
std::vector<FileCheck> ReadCheckAnswers(std::string_view text, std::string_view token,
                                        const std::vector<std::string>& names,
                                        const std::vector<std::string>& folders = {});

}  // namespace glyphdesk
