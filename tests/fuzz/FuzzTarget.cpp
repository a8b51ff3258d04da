// The libFuzzer entry of one fuzz target; FUZZ_CASE names its case function
// and FUZZ_PREPARE what the case needs made before the first input (the
// window, the world, the audio library), so that it is not timed as input.
// A fatal report is the reader's answer to bad input: the input is rejected
// (not kept in the corpus), and the run goes on.
#include "FuzzCases.h"
#include "FuzzEnvironment.h"

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
  FuzzEnvironment::FUZZ_PREPARE();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  return FUZZ_CASE(data, size).empty() ? 0 : -1;
}
