// The tool's check of drive C:'s folder before its first command: the
// stand-in makes the folder, so the tool only looks whether it can.
#include "host/drive_folder.h"
#include "platform/command_drive.h"

namespace glyphdesk::platform {

std::string CommandDriveProblem() {
  const std::string folder = host::DriveFolderFromEnvironment();
  return folder.empty() ? host::NoDriveFolderProblem() : host::CheckDriveFolder(folder);
}

}  // namespace glyphdesk::platform
