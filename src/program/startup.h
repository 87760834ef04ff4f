// Start-up: the console set up, the computer's name recorded, and the
// deletion mode found from the marker files an earlier run stored.
#pragma once

#include "batch/io.h"
#include "common/short_text.h"
#include "screens/settings.h"

namespace glyphdesk {

/// Which markers the settings folder holds.
struct StoredMarkers {
  bool permanent_deletion = false;    ///< Setting.gdk
  bool recoverable_deletion = false;  ///< Opinion.gdk
};

/// Asks for each marker in the settings folder by a check of its name, in
/// one batch file. Leaves no work file behind. A check that cannot tell ends
/// the program with a message.
StoredMarkers FindMarkers(CommandRunner& runner);

/// What start-up found.
struct StartUpFindings {
  /// As the markers store it: not set when neither or both are present.
  DeletionMode mode = DeletionMode::kNotSet;
  /// The computer's name, for the reports.
  ShortText computer_name;
  /// What start-up put right of an action an earlier run left part way, for
  /// the main menu's first row; empty when there was nothing.
  ShortText recovered;
};

/// Stops the program, before any command runs, when a work-file name in the
/// current directory is a link, a folder or anything but a regular file.
/// Then, in one batch file: sets the colours, code page, window size and
/// title; reads the computer name; makes the settings folder where it is
/// missing; asks for the markers of the deletion mode.
StartUpFindings StartUp(Io& io);

}  // namespace glyphdesk
