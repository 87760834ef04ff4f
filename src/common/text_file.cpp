#include "common/text_file.h"

#include <algorithm>

#include "common/runtime_error.h"

namespace glyphdesk {

namespace {

constexpr char kEndOfFile = 26;
constexpr size_t kBufferSize = 16 * 1024;

void Check(int windows_error) {
  if (windows_error != 0) RuntimeError(windows_error);
}

}  // namespace

TextFile::~TextFile() {
  // A file still open at the end of its owner is closed without the check:
  // the run is ending or the owner has already failed.
  if (file_ != platform::kNoFile) platform::CloseFile(file_);
}

void TextFile::Reset(std::string_view name) {
  if (mode_ != Mode::kClosed) Close();
  Check(platform::OpenForReading(name, &file_));
  mode_ = Mode::kReading;
  buffer_.clear();
  position_ = 0;
  at_end_ = false;
}

void TextFile::Rewrite(std::string_view name) {
  if (mode_ != Mode::kClosed) Close();
  Check(platform::CreateForWriting(name, &file_));
  mode_ = Mode::kWriting;
  buffer_.clear();
}

int TextFile::Peek() {
  if (mode_ != Mode::kReading) RuntimeError(platform::win_error::kInvalidHandle);
  if (at_end_) return -1;
  if (position_ == buffer_.size()) {
    buffer_.resize(kBufferSize);
    size_t got = 0;
    Check(platform::ReadFile(file_, buffer_.data(), buffer_.size(), &got));
    buffer_.resize(got);
    position_ = 0;
    if (got == 0) {
      at_end_ = true;
      return -1;
    }
  }
  const auto byte = static_cast<unsigned char>(buffer_[position_]);
  if (byte == kEndOfFile) {
    at_end_ = true;
    return -1;
  }
  return byte;
}

bool TextFile::Eof() {
  return Peek() < 0;
}

ShortText TextFile::ReadLine() {
  std::string line;
  ReadLineUpTo(ShortText::kMaxLength, &line);
  return ShortText(line);
}

std::string TextFile::ReadWholeLine() {
  std::string line;
  ReadLineUpTo(std::string::npos, &line);
  return line;
}

void TextFile::ReadWholeLine(std::string* line) {
  ReadLineUpTo(std::string::npos, line);
}

void TextFile::ReadLineUpTo(size_t longest, std::string* line) {
  line->clear();
  int byte;
  while ((byte = Peek()) >= 0 && byte != '\r' && byte != '\n') {
    // Take the rest of the line from the buffer in one piece.
    size_t end = position_;
    while (end < buffer_.size() && buffer_[end] != '\r' && buffer_[end] != '\n' &&
           buffer_[end] != kEndOfFile) {
      ++end;
    }
    const size_t room = longest - std::min(line->size(), longest);
    line->append(buffer_, position_, std::min(end - position_, room));
    position_ = end;
  }
  if (byte == '\r') {
    ++position_;
    if (Peek() == '\n') ++position_;
  } else if (byte == '\n') {
    ++position_;
  }
}

void TextFile::Write(std::string_view bytes) {
  if (mode_ != Mode::kWriting) RuntimeError(platform::win_error::kInvalidHandle);
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) Flush();
}

void TextFile::WriteLine(std::string_view bytes) {
  Write(bytes);
  Write("\r\n");
}

void TextFile::Flush() {
  if (buffer_.empty()) return;
  Check(platform::WriteFile(file_, buffer_.data(), buffer_.size()));
  buffer_.clear();
}

void TextFile::Close() {
  if (mode_ == Mode::kClosed) RuntimeError(platform::win_error::kInvalidHandle);
  if (mode_ == Mode::kWriting) Flush();
  const platform::FileHandle file = file_;
  file_ = platform::kNoFile;
  mode_ = Mode::kClosed;
  buffer_.clear();
  Check(platform::CloseFile(file));
}

void RenameTextFile(std::string_view from, std::string_view to) {
  Check(platform::RenameFile(from, to));
}

}  // namespace glyphdesk
