#include "screens/entered_paths.h"

#include <algorithm>

namespace glyphdesk {

namespace {

#if defined(_WIN32)
constexpr bool kHostPathsTakeNoBackslash = false;
#else  // POSIX
// A host path ("/...") reaches the interpreter as it is, where "\" separates.
constexpr bool kHostPathsTakeNoBackslash = true;
#endif

bool OnlyBlanks(std::string_view text) {
  return text.find_first_not_of(' ') == std::string_view::npos;
}

std::string_view WithoutTrailingBlanks(std::string_view text) {
  const size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view() : text.substr(0, last + 1);
}

/// The words of `text` split as a shell splits them where single quotes are
/// the only quoting ('\'' gives a quote); nothing when a quote is not closed.
std::optional<std::vector<std::string>> SingleQuotedWords(std::string_view text) {
  std::vector<std::string> words;
  size_t i = 0;
  while (i < text.size()) {
    if (text[i] == ' ') {
      ++i;
      continue;
    }
    std::string word;
    while (i < text.size() && text[i] != ' ') {
      if (text[i] == '\'') {
        const size_t close = text.find('\'', i + 1);
        if (close == std::string_view::npos) return std::nullopt;
        word.append(text.substr(i + 1, close - i - 1));
        i = close + 1;
      } else if (text.substr(i, 2) == "\\'") {
        word += '\'';
        i += 2;
      } else {
        word += text[i++];
      }
    }
    words.push_back(std::move(word));
  }
  return words;
}

/// The one path of `line`, the double quotes at its ends taken off.
void AddWholePath(std::string_view line, std::vector<std::string>& paths) {
  if (!line.empty() && line.front() == '"') line.remove_prefix(1);
  if (!line.empty() && line.back() == '"') line.remove_suffix(1);
  if (!OnlyBlanks(line)) paths.emplace_back(line);
}

/// The paths of a line with double quotes: a quoted path and a word between
/// quotes each are one. A double quote is never the second byte of a GBK
/// character, so the bytes can be split without regard to them.
void AddDoubleQuotedPaths(std::string_view line, std::vector<std::string>& paths) {
  const bool quote_inside =
      line.size() > 2 && line.substr(1, line.size() - 2).find('"') != std::string_view::npos;
  if (!quote_inside) {
    AddWholePath(line, paths);
    return;
  }
  size_t at = 0;
  while (at < line.size()) {
    if (line[at] == ' ') {
      ++at;
      continue;
    }
    size_t end;
    std::string_view path;
    if (line[at] == '"') {
      end = std::min(line.find('"', at + 1), line.size());
      path = line.substr(at + 1, end - at - 1);
      at = end + 1;
    } else {
      end = std::min(line.find_first_of(" \"", at), line.size());
      path = line.substr(at, end - at);
      at = end;
    }
    if (!OnlyBlanks(path)) paths.emplace_back(path);
  }
}

void AddPathsOfPart(std::string_view part, DropForm form, std::vector<std::string>& paths) {
  if (form == DropForm::kWindowsConsole) {
    // No Windows file name ends with a blank.
    AddDoubleQuotedPaths(WithoutTrailingBlanks(part), paths);
    return;
  }
  // A POSIX name may end with a blank; a drop's blank after its last quote
  // is no part of a word.
  if (!part.empty() && part.front() == '\'') {
    if (const std::optional<std::vector<std::string>> words = SingleQuotedWords(part)) {
      for (const std::string& word : *words) {
        // As a line of blanks, a word of blanks names no file.
        if (!OnlyBlanks(word)) paths.push_back(word);
      }
      return;
    }
  }
  AddWholePath(part, paths);
}

ShortText NoGbkFormLine() {
  return Gbk(u8"路径含有无法用 GBK 表示的字符，没有加入任何字体。");
}
ShortText DoubleQuoteLine() {
  return Gbk(u8"路径含有双引号，命令无法传递，没有加入任何字体。");
}
ShortText HostBackslashLine() {
  return Gbk(u8"Linux 路径含有反斜杠，命令会读成另一路径，没有加入任何字体。");
}

}  // namespace

std::vector<std::string> PathsOfLine(std::string_view line, DropForm form) {
  std::vector<std::string> paths;
  for (size_t start = 0; start <= line.size();) {
    const size_t end = std::min(line.find(kPathBreak, start), line.size());
    AddPathsOfPart(line.substr(start, end - start), form, paths);
    start = end + 1;
  }
  return paths;
}

std::optional<ShortText> RefusalOfEntry(const PathLine& entered) {
  if (entered.inexact) return NoGbkFormLine();
  for (const std::string& path : PathsOfLine(entered.text)) {
    if (path.find('"') != std::string::npos) return DoubleQuoteLine();
    if (kHostPathsTakeNoBackslash && path.front() == '/' && path.find('\\') != std::string::npos) {
      return HostBackslashLine();
    }
  }
  return std::nullopt;
}

}  // namespace glyphdesk
