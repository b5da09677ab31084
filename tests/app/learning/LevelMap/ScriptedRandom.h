// ScriptedRandom: a random source for tests that records every range asked for, in order, and
// answers from a queue of values (or, when the queue is empty, with a seeded generator that
// respects the range). Installed as the games' source while it lives.
#pragma once
#include <deque>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/learning/LevelMap/GameRandom.h"

class ScriptedRandom : public IRandomSource {
 public:
  explicit ScriptedRandom(unsigned seed = 1) : _gen(seed) { GameRandom::Use(this); }
  ~ScriptedRandom() override { GameRandom::Use(nullptr); }

  std::deque<double> Next;  // values handed out first, as they stand
  std::vector<std::pair<double, double>> Asked;

  int Range(int lo, int hi) override {
    Asked.push_back({double(lo), double(hi)});
    if (!Next.empty()) {
      int v = static_cast<int>(Next.front());
      Next.pop_front();
      return v;
    }
    if (hi < lo) std::swap(lo, hi);
    return std::uniform_int_distribution<int>(lo, hi)(_gen);
  }
  float RangeReal(float lo, float hi) override {
    Asked.push_back({lo, hi});
    if (!Next.empty()) {
      float v = static_cast<float>(Next.front());
      Next.pop_front();
      return v;
    }
    if (hi < lo) std::swap(lo, hi);
    if (lo == hi) return lo;
    return std::uniform_real_distribution<float>(lo, hi)(_gen);
  }

 private:
  std::mt19937 _gen;
};
