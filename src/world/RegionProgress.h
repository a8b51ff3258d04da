// How a long walk over the region table (reading the world file's regions,
// freeing the table) tells its progress to whoever shows it, without the
// world knowing how it is shown.
#pragma once

#include <cstdint>
#include <functional>

// Told after region number n (walk order) of nbRegions has been handled.
using RegionProgress = std::function<void(int64_t n, int64_t nbRegions)>;
// Starts showing the progress of a walk that reads the world file's regions
// (isFreeing false) or frees the table (true); gives what to tell after
// each region. The world's owner supplies it; without one nothing shows.
using RegionProgressStart = std::function<RegionProgress(bool isFreeing)>;
