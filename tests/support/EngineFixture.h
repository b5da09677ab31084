// EngineFixture: a fresh headless engine on a virtual clock per test; Step() runs one frame of
// 1/60 s (a step longer than the engine's frame cap fails the test rather than silently counting
// as one capped frame), Frames(n) runs n such frames, Advance(s) runs frames for s seconds.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Engine.h"

namespace engine {

class EngineFixture : public ::testing::Test {
 private:
  // Declared first: the members below refer to these.
  VirtualClock* _clockRaw;
  std::unique_ptr<Engine> _engine;

 protected:
  EngineFixture();
  ~EngineFixture() override;
  void Step(double seconds = 1.0 / 60.0);
  void Frames(int frames);
  void Advance(double seconds);

  VirtualClock* clock;
  Engine& engine;
};

}  // namespace engine
