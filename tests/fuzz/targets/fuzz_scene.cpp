// libFuzzer target: see tests/fuzz/FuzzEntries.h.
#include "tests/fuzz/FuzzEntries.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzz::SceneReader(data, size);
}
