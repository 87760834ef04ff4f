// Runs the lines of a batch file.
#pragma once

#include <string_view>

#include "standin/context.h"

namespace glyphdesk::standin {

/// Carries out a whole batch file (GBK bytes, CR LF or LF line ends). The
/// file is read before its first line runs, so a line that deletes it does
/// not cut it short. `terminal` receives what is not redirected.
void RunBatch(Context& context, std::string_view bytes, Output& terminal);

/// Carries out one line after percent expansion: "@" and echo, a drive line,
/// redirections, the command.
void RunExpandedLine(Context& context, std::string_view line, Output& terminal);

}  // namespace glyphdesk::standin
