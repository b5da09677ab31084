// Time: the frame clock every component reads. Only the backend's Clock reads the wall clock;
// headless runs use a VirtualClock that tests advance.
#pragma once
#include <chrono>
#include <cstdint>

namespace engine {

class Clock {
 public:
  virtual ~Clock() = default;
  virtual double Now() = 0;  // seconds since some fixed start
};

class RealClock : public Clock {
 public:
  double Now() override;

 private:
  std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
};

class VirtualClock : public Clock {
 public:
  double Now() override { return _now; }
  void Advance(double seconds) { _now += seconds; }

 private:
  double _now = 0;
};

class Time {
 public:
  static float DeltaTime() { return _delta; }
  static float UnscaledDeltaTime() { return _unscaledDelta; }
  static float TimeScale() { return _timeScale; }
  static void SetTimeScale(float scale) { _timeScale = scale < 0 ? 0 : scale; }
  static double TimeSinceStart() { return _time; }  // scaled
  static double UnscaledTimeSinceStart() { return _unscaledTime; }
  static double RealtimeSinceStartup() { return _unscaledTime; }
  static int64_t FrameCount() { return _frameCount; }

  // Called by the engine at the start of each frame with the clock's step.
  static void BeginFrame(double unscaledStep);
  static void Reset();

 private:
  static inline float _delta = 0, _unscaledDelta = 0, _timeScale = 1;
  static inline double _time = 0, _unscaledTime = 0;
  static inline int64_t _frameCount = 0;
};

}  // namespace engine
