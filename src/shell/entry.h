// The program entry: start-up, the first-use settings screen when no mode is
// stored, then the main menu, which never returns.
#pragma once

namespace glyphdesk {

int ProgramEntry();

}  // namespace glyphdesk
