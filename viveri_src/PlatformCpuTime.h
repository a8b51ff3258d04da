// CPU time of the calling thread, from the platform layer (apart from the
// clock services, which tests replace with a frozen clock).
#pragma once

#include <cstdint>

// CPU time the calling thread has used, microseconds.
int64_t platformThreadCpuMicroseconds();
