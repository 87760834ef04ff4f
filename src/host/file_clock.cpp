#include "host/file_clock.h"

#include <sys/stat.h>
#include <time.h>

namespace glyphdesk::host {

bool NotBefore(const struct timespec& time, const struct timespec& read_at) {
  const time_t seconds = time.tv_sec + (time.tv_nsec == 0 ? 2 : 0);
  return seconds > read_at.tv_sec || (seconds == read_at.tv_sec && time.tv_nsec >= read_at.tv_nsec);
}

struct timespec FileClock() {
  struct timespec now = {};
#ifdef CLOCK_REALTIME_COARSE
  clock_gettime(CLOCK_REALTIME_COARSE, &now);
#else
  clock_gettime(CLOCK_REALTIME, &now);
#endif
  return now;
}

bool ChangedThisTick(const struct stat& info) {
  const struct timespec now = FileClock();
  return NotBefore(info.st_mtim, now) || NotBefore(info.st_ctim, now);
}

void WaitForQuietFolder(const std::string& folder) {
  for (;;) {
    struct stat info;
    if (stat(folder.c_str(), &info) != 0) return;
    if (!ChangedThisTick(info)) return;
    const struct timespec pause = {0, 1000000};
    nanosleep(&pause, nullptr);
  }
}

}  // namespace glyphdesk::host
