#include "batch/checks.h"

#include <array>

#include "batch/lines.h"
#include "batch/listing_reader.h"
#include "batch/work_files.h"
#include "host/gbk_rules.h"

namespace glyphdesk {

namespace {

/// Where the last component of `path` begins: behind its last "\\" or "/"
/// (GBK second bytes are never one), else 0.
size_t LastComponentStart(std::string_view path) {
  size_t start = 0;
  for (size_t i = 0; i < path.size(); i += gbk::CharLength(path, i)) {
    if (gbk::CharLength(path, i) == 1 && (path[i] == '\\' || path[i] == '/')) start = i + 1;
  }
  return start;
}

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

/// The last component of the folder a heading line of a listing names
/// (" C:\\Windows\\Fonts 的目录", " Directory of C:\\Windows\\Fonts"), "" for a
/// drive's root; false for a line that is no such heading.
bool HeadingFolderName(std::string_view line, std::string_view* last) {
  static const ShortText kChinese = Gbk(u8" 的目录");
  static const std::string_view kEnglish = "Directory of ";
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  while (!line.empty() && line.front() == ' ') line.remove_prefix(1);
  std::string_view folder;
  if (line.substr(0, kEnglish.size()) == kEnglish) {
    folder = line.substr(kEnglish.size());
  } else if (line.size() > kChinese.View().size() &&
             line.substr(line.size() - kChinese.View().size()) == kChinese.View()) {
    folder = line.substr(0, line.size() - kChinese.View().size());
  } else {
    return false;
  }
  if (folder.size() < 2 || folder[1] != ':') return false;
  *last = folder.substr(LastComponentStart(folder));
  return true;
}

/// What cmd says of a path longer than Windows carries.
bool SaysTooLong(std::string_view line) {
  static const ShortText kChinese = Gbk(u8"文件名过长。");
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.remove_suffix(1);
  return line == kChinese.View() || line == "The filename or extension is too long.";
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
/// The answer names the path asked about only when its heading names the
/// folder listed: a folder of the name lists itself, a file is listed in
/// `folder_name` (the last component of the folder asked about; "" when it
/// was not written, a relative path's). An interpreter that lists another
/// folder (Wine's dir of a path too long for Windows lists the current one)
/// gives no evidence.
FileCheck AnswerOf(const std::vector<std::string_view>& lines, std::string_view status,
                   std::string_view name, std::string_view folder_name) {
  FileCheck check;
  bool any_entry = false, whole = false, not_there = false, too_long = false;
  std::string_view listed;  // the last component of the folder listed
  bool headed = false;
  ListedEntry entry;
  for (const std::string_view line : lines) {
    ListedEntry any;
    if (!headed && HeadingFolderName(line, &listed)) {
      headed = true;
      continue;
    }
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
        too_long = too_long || SaysTooLong(line);
        break;
    }
  }
  if (too_long) {
    FileCheck unknown;
    unknown.too_long = true;
    return unknown;
  }
  if (check.presence == Presence::kFolder) {
    return headed && gbk::SameIgnoringCase(listed, name) ? check : FileCheck{};
  }
  const bool named = headed && (folder_name.empty() || gbk::SameIgnoringCase(listed, folder_name));
  if (check.presence == Presence::kPresent && whole && status == "0" && named) return check;
  if (!any_entry && not_there && status != "0" && !status.empty())
    return {Presence::kAbsent, {}, {}, {}, {}};
  return {};
}

}  // namespace

Checks::Checks(work_files::WorkNames& work_names) {
  // A tag of this batch's own: an answer left in Path.Txt by an earlier
  // batch, of this run or another, never carries it.
  token_ = work_names.NextTag();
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
  // The folder's last component as the operand writes it, unless it is a
  // variable or the operand names the file alone.
  std::string_view folder = operand;
  while (!folder.empty() && folder.back() == '"') folder.remove_suffix(1);
  folder = folder.substr(0, LastComponentStart(folder));
  if (!folder.empty()) folder.remove_suffix(1);
  while (!folder.empty() && folder.front() == '"') folder.remove_prefix(1);
  std::string_view last = folder.substr(LastComponentStart(folder));
  if (last.find('%') != std::string_view::npos || (last.size() == 2 && last[1] == ':')) last = {};
  folders_.resize(names_.size());
  folders_.back().assign(last);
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
  folders_.resize(names_.size());
  lines->push_back("echo " + MarkOf(token_, index) + "%errorlevel%::>>" + work_files::kChecks);
  return CheckAnswer(index);
}

CheckAnswer Checks::AskExists(const std::string& operand, std::vector<std::string>* lines) {
  const size_t index = names_.size();
  names_.emplace_back();
  folders_.resize(names_.size());
  const std::string mark = MarkOf(token_, index);
  lines->push_back("if exist " + operand + " echo " + mark + "1::>>" + work_files::kChecks);
  lines->push_back("if not exist " + operand + " echo " + mark + "0::>>" + work_files::kChecks);
  return CheckAnswer(index);
}

CheckAnswers Checks::Read() const {
  return CheckAnswers(
      ReadCheckAnswers(work_files::ReadText(work_files::kChecks), token_, names_, folders_));
}

std::vector<FileCheck> ReadCheckAnswers(std::string_view text, std::string_view token,
                                        const std::vector<std::string>& names,
                                        const std::vector<std::string>& folders) {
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
        answers[next] = AnswerOf(lines, status, names[next],
                                 next < folders.size() ? folders[next] : std::string_view());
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
