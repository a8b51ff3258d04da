// The platform's time services for the frame picture tests: a clock that
// moves only when the test moves it, so that two drawings of one frame see
// the same water height, animation frame and frame period. Linked before the
// engine library, these stand in for its own.
#include "scene/FrozenClock.h"

#include "PlatformTime.h"

int64_t frozenMicroseconds = 1000000;

int64_t platformMicroseconds() {
  return frozenMicroseconds;
}

void platformWallClock(int64_t &seconds, int64_t &microseconds) {
  seconds = 1000 + frozenMicroseconds / 1000000;
  microseconds = frozenMicroseconds % 1000000;
}

void platformSleepMs(int) {}
