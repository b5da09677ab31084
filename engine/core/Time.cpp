/*
 * Turns the clock's raw step into the scaled and unscaled deltas and running totals that
 * components read.
 */
#include "engine/core/Time.h"

#include "engine/core/FrameStep.h"

namespace engine {

double RealClock::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

void Time::BeginFrame(double unscaledStep) {
  if (unscaledStep < 0) unscaledStep = 0;
  // A long stall counts as one step of kMaxFrameStep, so the totals can fall behind the wall
  // clock.
  if (unscaledStep > kMaxFrameStep) unscaledStep = kMaxFrameStep;
  _unscaledDelta = static_cast<float>(unscaledStep);
  _delta = _unscaledDelta * _timeScale;
  _unscaledTime += unscaledStep;
  _time += _delta;
  ++_frameCount;
}

void Time::Reset() {
  _delta = _unscaledDelta = 0;
  _timeScale = 1;
  _time = _unscaledTime = 0;
  _frameCount = 0;
}

}  // namespace engine
