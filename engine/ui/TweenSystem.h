// TweenSystem: owns the running tweens of the engine and advances them in Stage::Tweens. Made
// through Tween's factories; tests reach it through Engine::Get<TweenSystem>().
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/ui/Easing.h"
#include "engine/ui/Tween.h"

namespace engine {

struct TweenData {
  const Trackable* Target = nullptr;
  std::shared_ptr<Lifeline> TargetLife;
  std::function<void()> Begin;       // takes the start value
  std::function<void(float)> Apply;  // eased progress, 0 = start value, 1 = end value
  std::function<void()> Completed;
  float Duration = 0, Delay = 0, Elapsed = 0;
  int Loops = 1, LoopsDone = 0;
  LoopType Loop = LoopType::Restart;
  Ease EaseType = Ease::OutQuad;
  bool Unscaled = false, Started = false, Dead = false;
  int64_t BornFrame = 0;
};

class TweenSystem : public System {
 public:
  static TweenSystem* Current();
  void OnFrame(Stage stage) override;

  std::shared_ptr<TweenData> Add(const Trackable* target, float duration);
  // Advances every tween by the frame's time (scaled or unscaled as each asks).
  void Step(float scaledDelta, float unscaledDelta);
  // Ends a tween: with `complete` at its end value, running its completion call.
  static void Finish(TweenData& t, bool complete);

  int Kill(const Trackable* target, bool complete);
  bool IsTweening(const Trackable* target) const;
  int ActiveCount() const;
  void KillAll();

 private:
  std::vector<std::shared_ptr<TweenData>> _tweens;
};

}  // namespace engine
