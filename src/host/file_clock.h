// File times against the clock they are taken from: whether a change to an
// entry could still be followed by another one its times would not show.
#pragma once

#include <sys/stat.h>
#include <time.h>

#include <string>

namespace glyphdesk::host {

/// `time` lies in or after the clock tick `read_at`, or, on a file system
/// that keeps whole seconds (nothing below the second), within two seconds
/// of it.
bool NotBefore(const struct timespec& time, const struct timespec& read_at);

/// Now, on the clock that file times are taken from.
struct timespec FileClock();

/// Waits until the folder's last change lies in a clock tick that is over,
/// so that an index read from now on is kept (for tests that count reads).
void WaitForQuietFolder(const std::string& folder);

/// True when the entry of status `info` changed in the present tick of the
/// clock that file times are taken from (or, on a file system that keeps
/// whole seconds, within two seconds of now): what is read of it now could
/// miss a second change made in that same tick.
bool ChangedThisTick(const struct stat& info);

}  // namespace glyphdesk::host
