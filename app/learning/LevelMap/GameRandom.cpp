/*
 * Supplies random numbers through a source that can be replaced: Current returns the one set by
 * Use, or else the engine's.
 */
#include "app/learning/LevelMap/GameRandom.h"

#include <utility>

#include "engine/core/Random.h"

namespace {
class EngineRandomSource : public IRandomSource {
 public:
  int Range(int lo, int hi) override {
    // Reversed bounds are put in order, so 5 and 2 draw from 2 to 5.
    if (hi < lo) std::swap(lo, hi);
    if (lo == hi) return lo;
    // The engine draws with the upper end excluded.
    return engine::Random::Range(lo, hi + 1);
  }
  float RangeReal(float lo, float hi) override {
    if (hi < lo) std::swap(lo, hi);
    return engine::Random::Range(lo, hi);
  }
};

// Not owned: a source given to Use must live until it is replaced. Null brings back the default.
IRandomSource* g_current = nullptr;
}  // namespace

IRandomSource& GameRandom::Default() {
  static EngineRandomSource source;
  return source;
}

void GameRandom::Use(IRandomSource* source) {
  g_current = source;
}

IRandomSource& GameRandom::Current() {
  return g_current ? *g_current : Default();
}
