/*
 * Draws all numbers from one shared generator, so after Seed the results repeat only if the same
 * draws are made in the same order.
 */
#include "engine/core/Random.h"

#include <random>

namespace engine {
namespace {
std::mt19937_64& Generator() {
  static std::mt19937_64 gen{std::random_device{}()};
  return gen;
}
}  // namespace

void Random::Seed(uint64_t seed) {
  Generator().seed(seed);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty range returns without advancing the generator; the distribution itself requires its
  // minimum not to exceed its maximum.
  if (maxExclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxExclusive - 1);
  return d(Generator());
}

int Random::RangeInclusive(int minInclusive, int maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  std::uniform_int_distribution<int> d(minInclusive, maxInclusive);
  return d(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  // Closed range: draw on [0, 1] with the top value reachable.
  std::uniform_int_distribution<uint32_t> d(0, 1u << 24);
  // Whole numbers up to 2^24 fit a float exactly, so t reaches both 0 and 1.
  float t = static_cast<float>(d(Generator())) / static_cast<float>(1u << 24);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

float Random::Value() {
  return Range(0.0f, 1.0f);
}

}  // namespace engine
