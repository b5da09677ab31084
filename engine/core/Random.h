// Random: uniform draws from one process-wide generator; unseeded by default, seedable for tests.
#pragma once
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Real in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Real in [0, 1].
  static float Value();
};

}  // namespace engine
