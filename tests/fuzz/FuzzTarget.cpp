// The libFuzzer entry of one fuzz target; FUZZ_CASE names its case function
// and FUZZ_PREPARE what the case needs made before the first input (the
// window, the world, the audio library), so that it is not timed as input.
// A fatal report is the reader's answer to bad input: the input is rejected
// (not kept in the corpus), and the run goes on.
#include <cstdio>
#include <cstdlib>

#include "FuzzCases.h"
#include "FuzzEnvironment.h"

namespace {

// CUBEWORLD_FUZZ_SHOW_REPORTS=1 prints each rejecting report, for looking at
// single inputs (with -close_fd_mask=1 at most, so the error stream stays).
const bool isShowingReports = getenv("CUBEWORLD_FUZZ_SHOW_REPORTS") != nullptr;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  FuzzEnvironment::FUZZ_PREPARE();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  std::string report = FUZZ_CASE(data, size);
  if (isShowingReports && !report.empty())
    fprintf(stderr, "Rejected by the report:\n%s\n", report.c_str());
  return report.empty() ? 0 : -1;
}
