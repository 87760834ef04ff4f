// Where a command's output goes: the terminal (converted to UTF-8) or a file
// named by a redirection (GBK bytes as they are).
#pragma once

#include <string>
#include <string_view>

namespace glyphdesk::standin {

class Output {
 public:
  virtual ~Output() = default;
  /// GBK bytes.
  virtual void Write(std::string_view bytes) = 0;
  /// `text` and a line end.
  void Line(std::string_view text) {
    Write(text);
    Write("\r\n");
  }
};

/// A file descriptor that shows text: GBK becomes UTF-8 and CR LF becomes LF.
class TerminalOutput : public Output {
 public:
  explicit TerminalOutput(int fd) : fd_(fd) {}
  void Write(std::string_view bytes) override;

 private:
  int fd_;
};

/// A file descriptor that receives the bytes unchanged. They are gathered
/// and written in large pieces: a listing has two writes a line.
class FileOutput : public Output {
 public:
  explicit FileOutput(int fd) : fd_(fd) {}
  ~FileOutput() override { Flush(); }
  FileOutput(const FileOutput&) = delete;
  FileOutput& operator=(const FileOutput&) = delete;
  void Write(std::string_view bytes) override;
  /// Hands the gathered bytes to the file.
  void Flush();

 private:
  int fd_;
  std::string pending_;
};

/// The NUL device: takes everything, keeps nothing.
class DiscardedOutput : public Output {
 public:
  void Write(std::string_view) override {}
};

/// Collects the bytes, for tests.
class StringOutput : public Output {
 public:
  void Write(std::string_view bytes) override { text_.append(bytes); }
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

/// Writes all of `bytes` to `fd`, retrying after interruptions.
void WriteToFd(int fd, std::string_view bytes);

}  // namespace glyphdesk::standin
