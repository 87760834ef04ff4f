// Start-up: the console set up, the computer's name recorded, and the
// deletion mode found from the marker files an earlier run stored.
#pragma once

namespace glyphdesk {

/// Sets the colours, code page, window size and title; reads the computer name; makes the
/// settings folder; records which markers are there and sets the deletion mode (0 when no marker or
/// both are present).
void StartUp();

}  // namespace glyphdesk
