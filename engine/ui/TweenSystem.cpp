/*
 * Holds the tweens in a list and advances them once a frame. Step counts down the delay, runs
 * Begin once, then turns elapsed time into finished passes and eased progress for Apply. Finish
 * ends a tween, optionally at its end value, by setting Dead; Step skips dead entries and erases
 * them after its loop.
 */
#include "engine/ui/TweenSystem.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

const bool registered = [] {
  Engine::RegisterSystem(typeid(TweenSystem),
                         [](Engine&) { return std::make_unique<TweenSystem>(); });
  return true;
}();

// Runs a tween's callback; a throwing callback is logged and the tween goes on.
void Call(const std::function<void()>& fn) {
  if (!fn) return;
  try {
    fn();
  } catch (const std::exception& e) {
    Log::Exception(e.what(), "tween callback");
  } catch (...) {
    Log::Exception("unknown exception", "tween callback");
  }
}

void ApplyAt(TweenData& t, float progress) {
  if (!t.Apply) return;
  float eased = Evaluate(t.EaseType, progress);
  try {
    t.Apply(eased);
  } catch (const std::exception& e) {
    Log::Exception(e.what(), "tween");
  }
}

bool TargetAlive(const TweenData& t) {
  return t.TargetLife && t.TargetLife->alive;
}

// Frame times summed in single precision fall a hair short of the exact total; a tween within
// this of its end has ended.
constexpr float kEndSlack = 1e-5f;

}  // namespace

TweenSystem* TweenSystem::Current() {
  return Engine::Current() ? Engine::Current()->Get<TweenSystem>() : nullptr;
}

void TweenSystem::OnFrame(Stage stage) {
  if (stage == Stage::Tweens) Step(Time::DeltaTime(), Time::UnscaledDeltaTime());
}

std::shared_ptr<TweenData> TweenSystem::Add(const Trackable* target, float duration) {
  auto t = std::make_shared<TweenData>();
  t->Target = target;
  // A null target leaves no lifeline, so TargetAlive is false and Step drops the tween.
  t->TargetLife = target ? target->GetLifeline() : nullptr;
  t->Duration = duration < 0 ? 0 : duration;
  t->BornFrame = Time::FrameCount();
  _tweens.push_back(t);
  return t;
}

void TweenSystem::Finish(TweenData& t, bool complete) {
  if (t.Dead) return;
  if (complete && TargetAlive(t)) {
    // Completing a tween that is still waiting must take the start value first, since Apply mixes
    // from it.
    if (!t.Started) {
      t.Started = true;
      Call(t.Begin);
    }
    // A Yoyo with 2 loops ends on a backward pass, so at its start value; with 3 it ends at the
    // end value. An endless tween counts as ending forwards.
    int last = t.Loops > 0 ? t.Loops - 1 : 0;
    bool backwards = t.Loop == LoopType::Yoyo && last % 2 == 1;
    ApplyAt(t, backwards ? 0.0f : 1.0f);
  }
  // Set before the callback, so a Kill of this tween from inside it returns at once and Completed
  // cannot run twice.
  t.Dead = true;
  if (complete) Call(t.Completed);
}

void TweenSystem::Step(float scaledDelta, float unscaledDelta) {
  int64_t frame = Time::FrameCount();
  size_t n = _tweens.size();  // tweens made by callbacks wait for the next frame anyway
  for (size_t i = 0; i < n; ++i) {
    // A callback may add tweens and make the vector move its storage; this copy keeps the
    // reference below valid.
    std::shared_ptr<TweenData> keep = _tweens[i];
    TweenData& t = *keep;
    if (t.Dead) continue;
    if (!TargetAlive(t)) {
      t.Dead = true;
      continue;
    }
    if (t.BornFrame == frame) continue;
    float dt = t.Unscaled ? unscaledDelta : scaledDelta;
    if (!t.Started) {
      if (t.Delay > 0) {
        t.Delay -= dt;
        if (t.Delay > kEndSlack) continue;
        // Time left over from the delay goes into the first pass: Delay 0.10 with dt 0.16 leaves
        // 0.06.
        dt = -t.Delay;
        t.Delay = 0;
      }
      t.Started = true;
      Call(t.Begin);
      if (t.Dead || !TargetAlive(t)) continue;
    }
    if (t.Duration <= 0) {
      Finish(t, true);
      continue;
    }
    t.Elapsed += dt;
    // A long frame can cover several passes: an endless tween with Duration 0.3 and Elapsed 0.7
    // counts two and goes on at 0.1.
    while (!t.Dead && t.Elapsed >= t.Duration - kEndSlack) {
      ++t.LoopsDone;
      if (t.Loops >= 0 && t.LoopsDone >= std::max(1, t.Loops)) {
        Finish(t, true);
        break;
      }
      // The slack can end a pass slightly early, and the clamp keeps Elapsed from going below
      // zero.
      t.Elapsed = std::max(0.0f, t.Elapsed - t.Duration);
    }
    if (t.Dead) continue;
    float p = t.Elapsed / t.Duration;
    if (t.Loop == LoopType::Yoyo && t.LoopsDone % 2 == 1) p = 1 - p;
    ApplyAt(t, p);
  }
  std::erase_if(_tweens, [](const std::shared_ptr<TweenData>& t) { return t->Dead; });
}

int TweenSystem::Kill(const Trackable* target, bool complete) {
  int count = 0;
  // Completion calls may start or kill tweens: work on a copy.
  auto list = _tweens;
  for (auto& t : list)
    if (!t->Dead && t->Target == target) {
      Finish(*t, complete);
      ++count;
    }
  return count;
}

bool TweenSystem::IsTweening(const Trackable* target) const {
  for (auto& t : _tweens)
    if (!t->Dead && t->Target == target && TargetAlive(*t)) return true;
  return false;
}

int TweenSystem::ActiveCount() const {
  int n = 0;
  for (auto& t : _tweens)
    if (!t->Dead && TargetAlive(*t)) ++n;
  return n;
}

void TweenSystem::KillAll() {
  // Marked as well as dropped, because handles being locked or a list copied in Kill may still
  // hold the data. Completion calls do not run.
  for (auto& t : _tweens) t->Dead = true;
  _tweens.clear();
}

}  // namespace engine
