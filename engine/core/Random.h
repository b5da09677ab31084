// Random: uniform draws from one process-wide generator; unseeded by default. Seed (--seed, the
// script command `seed`) makes every later draw repeatable. App code draws only through here.
#pragma once
#include <cstdint>

namespace engine {

class Random {
 public:
  static void Seed(uint64_t seed);
  // Integer in [minInclusive, maxExclusive); returns minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  // Integer in [minInclusive, maxInclusive], both ends included (the ranges the app's rules
  // state); returns minInclusive when the range is empty.
  static int RangeInclusive(int minInclusive, int maxInclusive);
  // Real in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  // Real in [0, 1].
  static float Value();
};

}  // namespace engine
