// The libFuzzer entry of one fuzz target; FUZZ_CASE names its case function.
// A fatal report is the reader's answer to bad input: the input is rejected
// (not kept in the corpus), and the run goes on.
#include "FuzzCases.h"

// The window, the world and the audio library are made once, before the
// first input is timed: an empty input makes them.
extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  static const uint8_t none = 0;
  FUZZ_CASE(&none, 0);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return FUZZ_CASE(data, size).empty() ? 0 : -1;
}
