// The streams of a run from the command line: the program's own lines go to
// the standard output and error it was started with, and the commands it
// runs get neither, so that nothing of theirs mixes with those lines.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk::cli {

/// The arguments after the program's name, as UTF-8 (on Windows from the
/// wide command line, so that no character is lost on the way).
std::vector<std::string> ArgumentsOf(int argc, char** argv);

/// Where the program's own lines go: the standard output and error it was
/// started with. CommandLineMain takes them once and hands the outlet to
/// what writes a line.
class Outlet {
 public:
  /// Keeps the standard output and error for the program's own lines; from
  /// then on the commands the program runs read nothing and write nowhere:
  /// the process's standard handles are the null device.
  static Outlet TakeStandardStreams();

  void WriteOut(std::string_view bytes) const;
  void WriteErr(std::string_view bytes) const;

 private:
#if defined(_WIN32)
  using Stream = void*;  // a HANDLE
#else
  using Stream = int;  // a file descriptor
#endif
  Outlet(Stream out, Stream err) : out_(out), err_(err) {}

  Stream out_;
  Stream err_;
};

/// UTF-8 as the user's console shows text: itself on POSIX, GBK on Windows.
std::string ForTheUser(std::string_view utf8);

/// `utf8` as a JSON string, quotes included; bytes that are no UTF-8 become
/// U+FFFD, so that the line stays JSON whatever a name held.
std::string JsonString(std::string_view utf8);

}  // namespace glyphdesk::cli
