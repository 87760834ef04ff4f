// The text file: a file read or written line by line, named relative to the
// current directory. Every operation's outcome is tested at once; a failure
// throws a RunFailure (common/runtime_error.h) whose message names the file,
// what was done to it and the system's reason.
#pragma once

#include <string>
#include <string_view>

#include "common/short_text.h"
#include "platform/files.h"

namespace glyphdesk {

class TextFile {
 public:
  TextFile() = default;
  TextFile(const TextFile&) = delete;
  TextFile& operator=(const TextFile&) = delete;
  /// A file still open for writing is closed as Close closes it: the lines
  /// written are not lost, or the RunFailure says why. While a failure is on
  /// its way up, the file is closed without the lines not yet written.
  ~TextFile() noexcept(false);

  /// Opens an existing file for reading.
  void Reset(std::string_view name);
  /// Creates the file, replacing an existing one with an empty file.
  void Rewrite(std::string_view name);

  /// Reads one line: at most 255 bytes, up to CR, LF or byte 26; the rest of
  /// the line and its line end (CR LF, LF or CR) are skipped. Byte 26 ends the
  /// file; at the end of the file the line is empty.
  ShortText ReadLine();
  /// Reads one line as ReadLine does, but whole, however long it is, into
  /// `line`, whose room is used again: for a reader of many lines.
  void ReadWholeLine(std::string* line);
  /// True when no byte is left to read (the end of the file, or byte 26).
  bool Eof();

  void Write(std::string_view bytes);
  void Write(const ShortText& text) { Write(text.View()); }
  void Write(const char* bytes) { Write(std::string_view(bytes)); }
  /// Writes the bytes, then CR LF.
  void WriteLine(std::string_view bytes = {});
  void WriteLine(const ShortText& text) { WriteLine(text.View()); }
  void WriteLine(const char* bytes) { WriteLine(std::string_view(bytes)); }

  void Close();
  bool IsOpen() const { return file_ != platform::kNoFile; }

 private:
  enum class Mode { kClosed, kReading, kWriting };
  /// The next byte without taking it; -1 at the end of the file.
  int Peek();
  /// The next line's first `longest` bytes into `line`; the rest of it is skipped.
  void ReadLineUpTo(size_t longest, std::string* line);
  void Flush();
  /// Throws when `windows_error` is not 0: "无法`doing`文件 NAME".
  void Check(int windows_error, std::u8string_view doing) const;

  platform::FileHandle file_ = platform::kNoFile;
  std::string name_;  ///< as it was opened, for the messages
  Mode mode_ = Mode::kClosed;
  std::string buffer_;
  size_t position_ = 0;  // next byte of buffer_ when reading
  bool at_end_ = false;
  /// How many exceptions were on their way up when the file was made: more
  /// than that at the destructor means a failure is.
  int unwinding_at_rewrite_ = 0;
};

/// Gives the closed file `from` the name `to`, replacing a file `to` in one
/// step. A failure throws a RunFailure.
void RenameTextFile(std::string_view from, std::string_view to);

}  // namespace glyphdesk
