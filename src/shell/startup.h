// Start-up: the console set up, the computer's name recorded, and the
// deletion mode found from the marker files an earlier run stored.
#pragma once

namespace glyphdesk {

/// Sets the colours, code page, window size and title; reads NAME; makes the
/// settings folder; sets B1, B2 and the deletion mode (0 when no marker or
/// both are present).
void INITIAL();

}  // namespace glyphdesk
