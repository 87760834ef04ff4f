#include "batch/checks.h"

#include <array>

#include "batch/lines.h"
#include "batch/listing_reader.h"
#include "batch/work_files.h"
#include "common/text_file.h"
#include "platform/files.h"

namespace glyphdesk {

namespace {

/// What "dir" of one path says when the file, or the folder it is in, is
/// not there, in the Chinese and the English interpreter.
bool SaysNotThere(std::string_view line) {
  static const std::array<ShortText, 8> kMessages = {
      Gbk(u8"找不到文件"),
      Gbk(u8"找不到文件。"),  // Wine's interpreter
      Gbk(u8"系统找不到指定的路径。"),
      Gbk(u8"系统找不到指定的文件。"),
      ShortText("File Not Found"),
      ShortText("File not found."),  // Wine's interpreter
      ShortText("The system cannot find the path specified."),
      ShortText("The system cannot find the file specified."),
  };
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  for (const ShortText& message : kMessages) {
    if (line == message.View()) return true;
  }
  return false;
}

/// The mark line behind the answer `index`: "::token:index:" and the
/// interpreter's exit status, closed by "::".
std::string MarkOf(std::string_view token, size_t index) {
  return "::" + std::string(token) + ":" + std::to_string(index) + ":";
}

/// The line that opens the checks file afresh.
std::string OpeningOf(std::string_view token) {
  return "::" + std::string(token) + ":open::";
}

/// The answer of one check from the lines of its "dir" and its status.
FileCheck AnswerOf(const std::vector<std::string_view>& lines, std::string_view status,
                   std::string_view name) {
  FileCheck check;
  bool any_entry = false, whole = false, not_there = false;
  ListedEntry entry;
  for (const std::string_view line : lines) {
    ListedEntry any;
    switch (ReadListingLine(line, &any)) {
      case ListingLine::kEntry:
        any_entry = true;
        // "dir" of a folder lists what is in it, the folder's own "." first.
        if (any.is_folder && any.name == ".") check.presence = Presence::kFolder;
        // A folder on a host file system may hold the name in two letter
        // cases: the one of the name's own case answers.
        if (check.presence != Presence::kFolder && IsEntryOfFile(line, name, &entry) &&
            (check.presence != Presence::kPresent || entry.name == name)) {
          check.presence = Presence::kPresent;
          check.size = entry.size;
          check.listed_name = entry.name;
        }
        break;
      case ListingLine::kSummary:
        whole = true;
        break;
      case ListingLine::kOther:
        not_there = not_there || SaysNotThere(line);
        break;
    }
  }
  if (check.presence == Presence::kFolder) return check;
  if (check.presence == Presence::kPresent && whole && status == "0") return check;
  if (!any_entry && not_there && status != "0" && !status.empty())
    return {Presence::kAbsent, {}, {}, {}, {}};
  return {};
}

}  // namespace

Checks::Checks() {
  // A tag of this batch's own: an answer left in Path.Txt by an earlier
  // batch, of this run or another, never carries it.
  token_ = work_files::UniqueTag();
}

CheckAnswer Checks::Ask(std::string_view folder, std::string_view name,
                        std::vector<std::string>* lines) {
  return AskOperand(QuotedPath(folder, name), name, lines);
}

CheckAnswer Checks::AskPath(std::string_view path, std::string_view name,
                            std::vector<std::string>* lines) {
  return AskOperand(QuotedOperand(path), name, lines);
}

CheckAnswer Checks::AskOperand(const std::string& operand, std::string_view name,
                               std::vector<std::string>* lines) {
  const size_t index = names_.size();
  names_.emplace_back(name);
  // The first check starts the file afresh; its messages come in order with
  // the listing, and the status follows in the mark line.
  const char* const into = index == 0 ? " >" : " >>";
  lines->push_back("dir " + operand + into + work_files::kChecks + " 2>&1");
  lines->push_back("echo " + MarkOf(token_, index) + "%errorlevel%::>>" + work_files::kChecks);
  return CheckAnswer(index);
}

void Checks::Open(std::vector<std::string>* lines) const {
  lines->push_back("echo " + OpeningOf(token_) + ">" + work_files::kChecks);
}

CheckAnswer Checks::AskStatus(std::vector<std::string>* lines) {
  const size_t index = names_.size();
  names_.emplace_back();
  lines->push_back("echo " + MarkOf(token_, index) + "%errorlevel%::>>" + work_files::kChecks);
  return CheckAnswer(index);
}

CheckAnswer Checks::AskExists(const std::string& operand, std::vector<std::string>* lines) {
  const size_t index = names_.size();
  names_.emplace_back();
  const std::string mark = MarkOf(token_, index);
  lines->push_back("if exist " + operand + " echo " + mark + "1::>>" + work_files::kChecks);
  lines->push_back("if not exist " + operand + " echo " + mark + "0::>>" + work_files::kChecks);
  return CheckAnswer(index);
}

CheckAnswers Checks::Read() const {
  std::string text;
  if (platform::KindOfName(work_files::kChecks) == platform::NameKind::kRegularFile) {
    TextFile file;
    file.Reset(work_files::kChecks);
    std::string line;
    while (!file.Eof()) {
      file.ReadWholeLine(&line);
      text.append(line).append("\n");
    }
    file.Close();
  }
  return CheckAnswers(ReadCheckAnswers(text, token_, names_));
}

std::vector<FileCheck> ReadCheckAnswers(std::string_view text, std::string_view token,
                                        const std::vector<std::string>& names) {
  std::vector<FileCheck> answers(names.size());
  std::vector<std::string_view> lines;
  size_t next = 0;
  while (!text.empty() && next < names.size()) {
    const size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line == OpeningOf(token)) {
      lines.clear();
      continue;
    }
    const std::string mark = MarkOf(token, next);
    if (line.substr(0, mark.size()) != mark) {
      lines.push_back(line);
      continue;
    }
    std::string_view status = line.substr(mark.size());
    while (!status.empty() && status.back() == ' ') status.remove_suffix(1);
    // A mark that did not come out whole is no answer.
    if (status.size() >= 2 && status.substr(status.size() - 2) == "::") {
      status.remove_suffix(2);
      // A check of a name answers from its listing; one without a name is
      // the status alone.
      if (!names[next].empty()) {
        answers[next] = AnswerOf(lines, status, names[next]);
      } else {
        for (const std::string_view said : lines) {
          if (said.find_first_not_of(' ') == std::string_view::npos) continue;
          answers[next].said.assign(said);
          break;
        }
      }
      answers[next].status.assign(status);
    }
    lines.clear();
    ++next;
  }
  return answers;
}

}  // namespace glyphdesk
