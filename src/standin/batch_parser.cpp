#include "standin/batch_parser.h"

#include "standin/text.h"

namespace glyphdesk::standin {

std::string ExpandPercents(std::string_view line, const VariableLookup& lookup,
                           const std::vector<std::string>& arguments) {
  std::string out;
  for (size_t i = 0; i < line.size();) {
    if (line[i] != '%') {
      const size_t length = CharLength(line, i);
      out.append(line.substr(i, length));
      i += length;
      continue;
    }
    if (i + 1 >= line.size()) {  // a lone "%" at the end
      ++i;
      continue;
    }
    const char next = line[i + 1];
    if (next == '%') {
      out += '%';
      i += 2;
    } else if (next >= '0' && next <= '9') {
      const size_t index = static_cast<size_t>(next - '0');
      if (index < arguments.size()) out += arguments[index];
      i += 2;
    } else if (next == '*') {
      for (size_t a = 1; a < arguments.size(); ++a) {
        if (a > 1) out += ' ';
        out += arguments[a];
      }
      i += 2;
    } else {
      const size_t close = line.find('%', i + 1);
      if (close == std::string_view::npos) {
        ++i;  // no partner: the "%" is dropped, the rest stays
        continue;
      }
      if (const auto value = lookup(line.substr(i + 1, close - i - 1))) out += *value;
      i = close + 1;
    }
  }
  return out;
}

bool EndsWithContinuation(std::string_view expanded) {
  bool quoted = false;
  return EndsWithContinuation(expanded, &quoted);
}

bool EndsWithContinuation(std::string_view expanded, bool* quoted_in_out) {
  bool quoted = *quoted_in_out;
  bool escaped = false;
  for (size_t i = 0; i < expanded.size();) {
    const size_t length = CharLength(expanded, i);
    const char c = expanded[i];
    if (escaped) {
      escaped = false;
    } else if (length == 1 && c == '"') {
      quoted = !quoted;
    } else if (length == 1 && c == '^' && !quoted) {
      escaped = true;
    }
    i += length;
  }
  *quoted_in_out = quoted;
  return escaped;
}

std::vector<ChainPart> SplitChain(std::string_view expanded) {
  std::vector<ChainPart> parts;
  Join join = Join::kFirst;
  size_t start = 0;
  bool quoted = false;
  for (size_t i = 0; i < expanded.size();) {
    const size_t length = CharLength(expanded, i);
    const char c = expanded[i];
    if (length == 2) {
      i += 2;
    } else if (c == '"') {
      quoted = !quoted;
      ++i;
    } else if (quoted) {
      ++i;
    } else if (c == '^') {
      i += i + 1 < expanded.size() ? 1 + CharLength(expanded, i + 1) : 1;
    } else if ((c == '&' || c == '|') && i + 1 < expanded.size() && expanded[i + 1] == c) {
      parts.push_back({join, expanded.substr(start, i - start)});
      join = c == '&' ? Join::kAnd : Join::kOr;
      i += 2;
      start = i;
    } else {
      ++i;
    }
  }
  parts.push_back({join, expanded.substr(start)});
  return parts;
}

namespace {

class LineSplitter {
 public:
  explicit LineSplitter(std::string_view line) : line_(line) {}

  ParsedLine Split() {
    while (pos_ < line_.size() && parsed_.refused.empty()) Step();
    // A quote left open is what a line cut short leaves behind; the words it
    // would give could name another file than the one meant.
    if (quoted_ && parsed_.refused.empty()) parsed_.refused = "\"";
    EndWord();
    if (!parsed_.words.empty()) parsed_.rest = rest_;
    return parsed_;
  }

 private:
  void Step() {
    const size_t length = CharLength(line_, pos_);
    const char c = line_[pos_];
    if (length == 2) {
      Literal(line_.substr(pos_, 2));
      pos_ += 2;
      return;
    }
    if (c == '"') {
      quoted_ = !quoted_;
      word_.quoted = true;
      in_word_ = true;
      word_.raw += c;
      Rest(std::string_view(&line_[pos_], 1));
      ++pos_;
      return;
    }
    if (quoted_) {
      Literal(line_.substr(pos_, 1));
      ++pos_;
      return;
    }
    switch (c) {
      case '^':
        ++pos_;
        if (pos_ < line_.size()) {
          const size_t escaped = CharLength(line_, pos_);
          Literal(line_.substr(pos_, escaped));
          pos_ += escaped;
        }
        return;
      case ' ':
      case '\t':
        EndWord();
        Rest(std::string_view(&line_[pos_], 1));
        ++pos_;
        return;
      case '>':
        Redirect();
        return;
      case '<':
      case '|':
      case '&':
        parsed_.refused = std::string(1, c);
        return;
      default:
        Literal(line_.substr(pos_, 1));
        ++pos_;
    }
  }

  void Literal(std::string_view bytes) {
    word_.text.append(bytes);
    word_.raw.append(bytes);
    in_word_ = true;
    Rest(bytes);
  }

  void Rest(std::string_view bytes) {
    if (parsed_.words.empty()) return;  // still the command word
    if (!rest_started_) {
      rest_started_ = true;
      // The one separator right after the command word is not part of it.
      if (bytes == " " || bytes == "\t") return;
    }
    rest_.append(bytes);
  }

  void EndWord() {
    if (!in_word_) return;
    parsed_.words.push_back(word_);
    word_ = Word{};
    in_word_ = false;
  }

  void Redirect() {
    Redirection redirection;
    // "2>" and "1>": a lone digit written right before the ">".
    if (in_word_ && !word_.quoted && (word_.raw == "1" || word_.raw == "2")) {
      redirection.handle = word_.raw[0] - '0';
      if (!parsed_.words.empty()) rest_.resize(rest_.size() - 1);
      word_ = Word{};
      in_word_ = false;
    } else {
      EndWord();
    }
    ++pos_;
    if (pos_ < line_.size() && line_[pos_] == '>') {
      redirection.append = true;
      ++pos_;
    }
    // "2>&1": standard error goes where standard output goes now.
    if (pos_ + 1 < line_.size() && line_[pos_] == '&' &&
        (line_[pos_ + 1] == '1' || line_[pos_ + 1] == '2')) {
      redirection.duplicate = line_[pos_ + 1] - '0';
      pos_ += 2;
      parsed_.redirections.push_back(redirection);
      return;
    }
    while (pos_ < line_.size() && (line_[pos_] == ' ' || line_[pos_] == '\t')) ++pos_;
    bool quoted = false;
    while (pos_ < line_.size()) {
      const size_t length = CharLength(line_, pos_);
      const char c = line_[pos_];
      if (length == 1 && c == '"') {
        quoted = !quoted;
      } else if (length == 1 && !quoted &&
                 (c == ' ' || c == '\t' || c == '>' || c == '<' || c == '|' || c == '&')) {
        break;
      } else if (length == 1 && !quoted && c == '^' && pos_ + 1 < line_.size()) {
        ++pos_;
        const size_t escaped = CharLength(line_, pos_);
        redirection.target.append(line_.substr(pos_, escaped));
        pos_ += escaped;
        continue;
      } else {
        redirection.target.append(line_.substr(pos_, length));
      }
      pos_ += length;
    }
    if (redirection.target.empty()) {
      parsed_.refused = redirection.append ? ">>" : ">";
      return;
    }
    parsed_.redirections.push_back(redirection);
  }

  std::string_view line_;
  size_t pos_ = 0;
  bool quoted_ = false;
  bool in_word_ = false;
  bool rest_started_ = false;
  Word word_;
  std::string rest_;
  ParsedLine parsed_;
};

}  // namespace

ParsedLine ParseCommandLine(std::string_view expanded) {
  return LineSplitter(expanded).Split();
}

}  // namespace glyphdesk::standin
