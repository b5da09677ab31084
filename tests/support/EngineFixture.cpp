#include "tests/support/EngineFixture.h"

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
  clock->Advance(seconds);
  engine.Frame();
}

void EngineFixture::Advance(double seconds) {
  int frames = static_cast<int>(seconds * 60 + 0.5);
  for (int i = 0; i < frames; ++i) Step();
}

}  // namespace engine
