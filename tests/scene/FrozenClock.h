// A clock for picture tests: the platform's counter and wall clock read this
// value (microseconds) and sleeping returns at once.
#pragma once

#include <cstdint>

extern int64_t frozenMicroseconds;
