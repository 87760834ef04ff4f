// The run-time error stop: the one way the program ends on a failed file
// operation.
#pragma once

#include <cstdint>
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

/// Prints the report for `windows_error` to standard output, restores the
/// terminal and ends the process with the error number as its exit code.
[[noreturn]] void RuntimeError(int windows_error);
/// The same, with `message` (GBK) and CR LF printed before the report: for a
/// failure the user is told about in words. The message is written as every
/// other text the user reads: GBK on Windows, UTF-8 on POSIX.
[[noreturn]] void RuntimeError(int windows_error, std::string_view message);
/// RuntimeError with the message "`what`：" and the system's words for the
/// error (platform::SystemErrorText), `what` (GBK) saying what failed, such
/// as "无法创建文件 Open.bat".
[[noreturn]] void RuntimeErrorFor(std::string_view what, int windows_error);

/// Where a stop goes instead, in a run with no screen: given the error
/// number, the message (GBK, empty when none) and the report, it ends the
/// process itself.
using RuntimeErrorStop = void (*)(int number, std::string_view message, std::string_view report);
/// From now on every stop calls `stop` (nullptr: prints again).
void RouteRuntimeErrors(RuntimeErrorStop stop);

}  // namespace glyphdesk
