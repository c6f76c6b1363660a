// The entry points of one libFuzzer program; OUTPOST_FUZZ_TARGET names its target
// (tests/fuzz/CMakeLists.txt builds one program per target).
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tests/fuzz/FuzzTargets.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  outpost::fuzz::Quiet();
  // OUTPOST_FUZZ_SEEDS=DIR: write the navigation cache seeds there and stop (tools/fuzz.sh).
  if (const char* dir = std::getenv("OUTPOST_FUZZ_SEEDS")) {
    std::string error;
    if (!outpost::fuzz::MakeNavCacheSeeds(dir, error)) {
      std::fprintf(stderr, "navigation cache seeds: %s\n", error.c_str());
      std::exit(1);
    }
    std::exit(0);
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  OUTPOST_FUZZ_TARGET(data, size);
  return 0;
}
