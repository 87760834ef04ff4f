#include "platform/command_drive.h"

namespace glyphdesk::platform {

std::string CommandDriveProblem() {
  return "";
}

}  // namespace glyphdesk::platform
