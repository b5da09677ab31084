/*
 * Each frame goes through Step, which moves the virtual clock before it runs the engine, so that
 * the frame sees the new time.
 */
#include "tests/support/EngineFixture.h"

#include "engine/core/FrameStep.h"
#include "engine/core/Time.h"

namespace engine {

EngineFixture::EngineFixture()
    : _clockRaw(new VirtualClock()),
      _engine(std::make_unique<Engine>(std::unique_ptr<Clock>(_clockRaw))),
      clock(_clockRaw),
      engine(*_engine) {}

EngineFixture::~EngineFixture() {
  _engine.reset();
}

void EngineFixture::Step(double seconds) {
  if (seconds > kMaxFrameStep) {
    ADD_FAILURE() << "Step(" << seconds << "): one frame moves at most " << kMaxFrameStep
                  << " s; use Frames(n) or Advance(seconds)";
    return;
  }
  clock->Advance(seconds);
  engine.Frame();
}

void EngineFixture::Frames(int frames) {
  for (int i = 0; i < frames; ++i) Step();
}

void EngineFixture::Advance(double seconds) {
  // Rounds to the nearest whole frame: 0.02 s gives 1.7 and so one frame, while less than half a
  // frame runs none.
  int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) Step();
}

}  // namespace engine
