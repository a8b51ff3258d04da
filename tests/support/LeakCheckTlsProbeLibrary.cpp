// A library with one small thread-local block. Loaded with dlopen, its block
// is not part of a thread's static TLS: the C library allocates it with
// malloc in each thread at the block's first use.
thread_local char probeBlock[40];

extern "C" char *touchProbeBlock() {
  probeBlock[0] = 1;
  return probeBlock;
}
