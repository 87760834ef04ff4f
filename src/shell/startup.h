// Start-up: the console set up, the computer's name recorded, and the
// deletion mode found from the marker files an earlier run stored.
#pragma once

namespace glyphdesk {

/// Which markers the settings folder holds.
struct StoredMarkers {
  bool permanent_deletion = false;    ///< Setting.gdk
  bool recoverable_deletion = false;  ///< Opinion.gdk
};

/// Copies each marker into the current directory and checks whether the copy
/// is there, Setting.gdk first. Leaves no work file behind.
StoredMarkers FindMarkers();

/// Sets the colours, code page, window size and title; reads the computer
/// name; makes the settings folder; sets the deletion mode from the markers
/// (0 when neither or both are present).
void StartUp();

}  // namespace glyphdesk
