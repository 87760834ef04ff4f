// Interim terminal device: a fixed 80 x 22 virtual grid, no drawing.
// Replaced by the ncursesw device.
#include "platform/posix/terminal.h"
#include "platform/system.h"
#include "platform/virtual_console.h"

namespace glyphdesk::platform {

ConsoleDevice& SystemConsole() {
  static VirtualConsole console;
  return console;
}

void RestoreConsole() {}

namespace posix {
void SuspendTerminal() {}
void ResumeTerminal() {}
}  // namespace posix

}  // namespace glyphdesk::platform
