// clock_gettime of the thread's CPU clock.
#include "PlatformCpuTime.h"

#include <ctime>

int64_t platformThreadCpuMicroseconds() {
  timespec now;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000 + now.tv_nsec / 1000;
}
