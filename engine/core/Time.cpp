#include "engine/core/Time.h"

namespace engine {

double RealClock::Now() {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

void Time::BeginFrame(double unscaledStep) {
  // A long stall (a debugger, a slow disk at start) must not make every timer fire at once.
  if (unscaledStep < 0) unscaledStep = 0;
  if (unscaledStep > 0.25) unscaledStep = 0.25;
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
