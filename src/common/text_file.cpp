#include "common/text_file.h"

#include <algorithm>
#include <exception>

#include "common/runtime_error.h"

namespace glyphdesk {

namespace {

constexpr char kEndOfFile = 26;
constexpr size_t kBufferSize = 16 * 1024;

constexpr std::u8string_view kOpening = u8"打开";
constexpr std::u8string_view kCreating = u8"创建";
constexpr std::u8string_view kReading = u8"读取";
constexpr std::u8string_view kWriting = u8"写入";
constexpr std::u8string_view kClosing = u8"关闭";

}  // namespace

TextFile::~TextFile() noexcept(false) {
  if (mode_ == Mode::kWriting && std::uncaught_exceptions() == unwinding_at_rewrite_) {
    // An owner that returned without closing.
    Close();
  } else if (file_ != platform::kNoFile) {
    // Nothing of a file read is lost. A file written is left with what
    // reached it before a failure made the run end, as a process that ended
    // there would leave it: a second failure while one is on its way up
    // would end the process with no report.
    platform::CloseFile(file_);
  }
}

void TextFile::Check(int windows_error, std::u8string_view doing) const {
  if (windows_error == 0) return;
  throw FailureFor(Gbk(u8"无法").Str() + Gbk(doing).Str() + Gbk(u8"文件 ").Str() + name_,
                   windows_error);
}

void TextFile::Reset(std::string_view name) {
  if (mode_ != Mode::kClosed) Close();
  name_ = name;
  Check(platform::OpenForReading(name, &file_), kOpening);
  mode_ = Mode::kReading;
  buffer_.clear();
  position_ = 0;
  at_end_ = false;
}

void TextFile::Rewrite(std::string_view name) {
  if (mode_ != Mode::kClosed) Close();
  name_ = name;
  Check(platform::CreateForWriting(name, &file_), kCreating);
  mode_ = Mode::kWriting;
  unwinding_at_rewrite_ = std::uncaught_exceptions();
  buffer_.clear();
}

int TextFile::Peek() {
  if (mode_ != Mode::kReading) Check(platform::win_error::kInvalidHandle, kReading);
  if (at_end_) return -1;
  if (position_ == buffer_.size()) {
    buffer_.resize(kBufferSize);
    size_t got = 0;
    Check(platform::ReadFile(file_, buffer_.data(), buffer_.size(), &got), kReading);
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
  if (mode_ != Mode::kWriting) Check(platform::win_error::kInvalidHandle, kWriting);
  buffer_.append(bytes);
  if (buffer_.size() >= kBufferSize) Flush();
}

void TextFile::WriteLine(std::string_view bytes) {
  Write(bytes);
  Write("\r\n");
}

void TextFile::Flush() {
  if (buffer_.empty()) return;
  Check(platform::WriteFile(file_, buffer_.data(), buffer_.size()), kWriting);
  buffer_.clear();
}

void TextFile::Close() {
  if (mode_ == Mode::kClosed) Check(platform::win_error::kInvalidHandle, kClosing);
  // The file is closed even when its last bytes cannot be written, so that
  // no handle outlives the failure.
  const int written = mode_ == Mode::kWriting && !buffer_.empty()
                          ? platform::WriteFile(file_, buffer_.data(), buffer_.size())
                          : 0;
  const platform::FileHandle file = file_;
  file_ = platform::kNoFile;
  mode_ = Mode::kClosed;
  buffer_.clear();
  const int closed = platform::CloseFile(file);
  Check(written, kWriting);
  Check(closed, kClosing);
}

void RenameTextFile(std::string_view from, std::string_view to) {
  if (const int error = platform::RenameFile(from, to); error != 0) {
    throw FailureFor(
        Gbk(u8"无法将文件 ").Str() + std::string(from) + Gbk(u8" 改名为 ").Str() + std::string(to),
        error);
  }
}

}  // namespace glyphdesk
