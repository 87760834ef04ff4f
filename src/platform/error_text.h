// What the system says of a failure, in the interface's language.
#pragma once

#include <string>

namespace glyphdesk::platform {

/// The words a Simplified-Chinese Windows has for Windows error number
/// `windows_error` (GBK), such as "拒绝访问。" for 5; "系统错误 N。" for a
/// number without words of its own. Every error number that reaches the user
/// in words goes through here, whether it came from a Windows call or from a
/// POSIX errno mapped to its Windows counterpart.
std::string SystemErrorText(int windows_error);

}  // namespace glyphdesk::platform
