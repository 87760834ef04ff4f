// A failure the run cannot go on from, such as a failed file operation, and
// the bytes of the run-time error stop it ends in. The layers below the
// program's entries make the failure and throw it; only the entries (the
// screens' and the command line's) catch it, each into a stop of its own.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace glyphdesk {

/// The error number the stop reports for a Windows error code: 19 to 31 become
/// 150 to 162 (131 added), every other code stands as it is.
int RuntimeErrorNumber(int windows_error);

/// The bytes the stop prints: "Runtime error N at $XXXXXXXX" and CR LF, one
/// line of two spaces, "$" and eight hexadecimal digits for the failing place
/// and for each calling procedure (at most nine lines), then an empty line.
std::string RuntimeErrorReport(int number, const std::vector<uintptr_t>& places);

/// What failed, as the stop reports it. It is thrown where the failure
/// happens, through the code that cannot act on it, up to an entry's stop.
struct RunFailure : std::exception {
  /// Notes the calling places where it is made, for the report.
  RunFailure(int windows_error, std::string message);

  /// The number the stop reports and ends the process with.
  int Number() const { return RuntimeErrorNumber(windows_error); }
  /// RuntimeErrorReport for the number and the places.
  std::string Report() const { return RuntimeErrorReport(Number(), places); }
  const char* what() const noexcept override;

  int windows_error = 0;
  /// What the user is told in words (GBK), before the report; empty when
  /// there is nothing to say but the number.
  std::string message;
  /// The failing place first, then each calling procedure (at most nine).
  std::vector<uintptr_t> places;
};

/// A RunFailure with the message "`what`：" and the system's words for the
/// error (platform::SystemErrorText), `what` (GBK) saying what failed, such
/// as "无法创建文件 Open.bat".
RunFailure FailureFor(std::string_view what, int windows_error);

}  // namespace glyphdesk
