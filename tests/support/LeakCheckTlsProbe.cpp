// Puts a thread's dynamic TLS block 16 bytes into a page, as the renderer's
// libraries sometimes find theirs, then ends normally so that the leak check
// runs at exit. Run through the test environment, it fails if the leak check
// cannot cope with such a block (its tracer crashes and the process exits
// with an error after everything passed).
//
// The block is placed by hand: freed blocks go back to the allocator at once
// (no quarantine, set below), so the C library's malloc for the TLS block
// gets the last 40-byte block freed.
#include <dlfcn.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

extern "C" const char *__asan_default_options() {
  return "quarantine_size_mb=0:thread_local_quarantine_size_kb=0";
}

namespace {

constexpr std::size_t kBlockSize = 40;  // the library's thread-local block
constexpr std::uintptr_t kPageSize = 4096;

bool isSixteenIntoAPage(const void *p) {
  return reinterpret_cast<std::uintptr_t>(p) % kPageSize == 16;
}

// Blocks passed over on the way, kept reachable until the leak check.
std::vector<void *> *passedOver = new std::vector<void *>;

void *blockSixteenIntoAPage() {
  for (int i = 0; i < 100000; ++i) {
    void *p = std::malloc(kBlockSize);
    if (isSixteenIntoAPage(p))
      return p;
    passedOver->push_back(p);
  }
  return nullptr;
}

}  // namespace

int main() {
  void *library = dlopen(LEAK_CHECK_TLS_PROBE_LIBRARY, RTLD_NOW);
  if (!library) {
    std::fprintf(stderr, "cannot load the probe library: %s\n", dlerror());
    return 2;
  }
  auto touchProbeBlock = reinterpret_cast<char *(*)()>(dlsym(library, "touchProbeBlock"));
  void *place = blockSixteenIntoAPage();
  if (!touchProbeBlock || !place) {
    std::fprintf(stderr, "no probe function or no block 16 bytes into a page\n");
    return 2;
  }
  const auto freed = reinterpret_cast<std::uintptr_t>(place);
  std::free(place);
  const char *block = touchProbeBlock();
  if (reinterpret_cast<std::uintptr_t>(block) != freed) {
    std::fprintf(stderr, "the TLS block went to %p, not to the freed block at %#lx\n",
                 static_cast<const void *>(block), static_cast<unsigned long>(freed));
    return 2;
  }
  std::printf("TLS block at %p; the leak check runs at exit\n",
              static_cast<const void *>(block));
  return 0;
}
