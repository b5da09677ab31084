/*
 * Builds tweens and lets callers adjust or stop them. Each factory passes a getter and a setter to
 * Make, which has the current TweenSystem create the TweenData and fills in its Begin and Apply;
 * the system later runs Begin once for the start value and Apply with eased progress. Handles hold
 * a weak pointer, so a chained setting on a tween that no longer exists does nothing and the chain
 * still works.
 */
#include "engine/ui/Tween.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectUtility.h"
#include "engine/ui/TweenSystem.h"

namespace engine {

bool TweenHandle::IsActive() const {
  auto d = _d.lock();
  // The lifeline is tested as well, because a destroyed target is not marked Dead until the next
  // Step reaches the tween.
  return d && !d->Dead && d->TargetLife && d->TargetLife->alive;
}

void TweenHandle::Kill(bool complete) {
  if (auto d = _d.lock()) TweenSystem::Finish(*d, complete);
}

TweenHandle& TweenHandle::SetEase(Ease ease) {
  if (auto d = _d.lock()) d->EaseType = ease;
  return *this;
}

TweenHandle& TweenHandle::SetDelay(float seconds) {
  // Step counts the delay down only before the start, so a later change is ignored. Negative
  // delays become 0.
  if (auto d = _d.lock(); d && !d->Started) d->Delay = seconds < 0 ? 0 : seconds;
  return *this;
}

TweenHandle& TweenHandle::SetLoops(int loops, LoopType type) {
  if (auto d = _d.lock()) {
    // Any negative count means endless and 0 means one pass: -5 becomes -1, 0 becomes 1, 3 stays
    // 3.
    d->Loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
    d->Loop = type;
  }
  return *this;
}

TweenHandle& TweenHandle::SetUnscaledTime(bool unscaled) {
  if (auto d = _d.lock()) d->Unscaled = unscaled;
  return *this;
}

TweenHandle& TweenHandle::OnComplete(std::function<void()> call) {
  if (auto d = _d.lock()) d->Completed = std::move(call);
  return *this;
}

float TweenHandle::Progress() const {
  auto d = _d.lock();
  // This also keeps a zero duration out of the division below. Such a tween reads 0 until it is
  // dead, and a handle whose data is gone reads 0.
  if (!d || !d->Started || d->Duration <= 0) return d && d->Dead ? 1.0f : 0.0f;
  return d->Elapsed / d->Duration;
}

namespace {

// A tween of a value of type V on `target`: `get` reads the start value, `set` writes.
template <typename V, typename Get, typename Set>
TweenHandle Make(const Trackable* target, float duration, V to, Get get, Set set) {
  TweenSystem* sys = TweenSystem::Current();
  // Without a system or a target the caller gets an empty handle, whose methods do nothing.
  if (!sys || !target) return {};
  auto d = sys->Add(target, duration);
  // Begin and Apply are separate closures that need the same start value, which is unknown until
  // Begin runs, so both share this box.
  auto from = std::make_shared<V>();
  d->Begin = [from, get] { *from = get(); };
  d->Apply = [from, to, set](float e) { set(*from, to, e); };
  return TweenHandle(d);
}

// Like Lerp, but exact at both ends, so a finished tween leaves exactly its end value.
float Mix(float a, float b, float t) {
  return t == 1.0f ? b : (t == 0.0f ? a : Lerp(a, b, t));
}
Vec2 LerpV(Vec2 a, Vec2 b, float t) {
  return {Mix(a.x, b.x, t), Mix(a.y, b.y, t)};
}

}  // namespace

TweenHandle Tween::MoveAnchored(GameObject* g, Vec2 to, float duration) {
  return Make<Vec2>(
      g, duration, to, [g] { return g->Rect.AnchoredPosition; },
      [g](Vec2 a, Vec2 b, float e) { g->Rect.AnchoredPosition = LerpV(a, b, e); });
}

// Writes x alone, so it can run beside MoveAnchoredY on the same object; MoveAnchored would write
// over both.
TweenHandle Tween::MoveAnchoredX(GameObject* g, float x, float duration) {
  return Make<float>(
      g, duration, x, [g] { return g->Rect.AnchoredPosition.x; },
      [g](float a, float b, float e) { g->Rect.AnchoredPosition.x = Mix(a, b, e); });
}

TweenHandle Tween::MoveAnchoredY(GameObject* g, float y, float duration) {
  return Make<float>(
      g, duration, y, [g] { return g->Rect.AnchoredPosition.y; },
      [g](float a, float b, float e) { g->Rect.AnchoredPosition.y = Mix(a, b, e); });
}

// Interpolates in screen space: the start is read as a screen position and each step is converted
// back through RectUtility.
TweenHandle Tween::Move(GameObject* g, Vec2 screenTo, float duration) {
  return Make<Vec2>(
      g, duration, screenTo, [g] { return RectUtility::PivotScreenPosition(*g); },
      [g](Vec2 a, Vec2 b, float e) { RectUtility::SetPivotScreenPosition(*g, LerpV(a, b, e)); });
}

TweenHandle Tween::Scale(GameObject* g, Vec2 to, float duration) {
  return Make<Vec2>(
      g, duration, to, [g] { return g->Rect.LocalScale; },
      [g](Vec2 a, Vec2 b, float e) { g->Rect.LocalScale = LerpV(a, b, e); });
}

TweenHandle Tween::Scale(GameObject* g, float to, float duration) {
  return Scale(g, Vec2{to, to}, duration);
}

// Angles are mixed as plain numbers, with no shortest way round: from 350 to 10 it turns back
// through 340 degrees.
TweenHandle Tween::Rotate(GameObject* g, float degrees, float duration) {
  return Make<float>(
      g, duration, degrees, [g] { return g->Rect.LocalRotation; },
      [g](float a, float b, float e) { g->Rect.LocalRotation = Mix(a, b, e); });
}

// The tween is filed under the Graphic itself, so Kill and IsTweening find it by that pointer, not
// by its GameObject.
TweenHandle Tween::Fade(Graphic* gr, float alpha, float duration) {
  return Make<float>(
      gr, duration, alpha, [gr] { return gr->Tint.a; },
      [gr](float a, float b, float e) { gr->Tint.a = Mix(a, b, e); });
}

TweenHandle Tween::Fade(CanvasGroup* cg, float alpha, float duration) {
  return Make<float>(
      cg, duration, alpha, [cg] { return cg->Alpha; },
      [cg](float a, float b, float e) { cg->Alpha = Mix(a, b, e); });
}

// Alpha is animated too, so a Fade running on the same graphic writes the same channel.
TweenHandle Tween::ColorTo(Graphic* gr, Color to, float duration) {
  return Make<Color>(
      gr, duration, to, [gr] { return gr->Tint; },
      [gr](Color a, Color b, float e) {
        gr->Tint = {Mix(a.r, b.r, e), Mix(a.g, b.g, e), Mix(a.b, b.b, e), Mix(a.a, b.a, e)};
      });
}

TweenHandle Tween::Float(const Trackable* target, float from, float to, float duration,
                         std::function<void(float)> set) {
  // The start value is fixed by the caller here, so unlike the other factories nothing is read
  // from the target when the delay ends.
  return Make<float>(
      target, duration, to, [from] { return from; },
      [set](float a, float b, float e) {
        // Calling an empty std::function would throw, so a missing setter is skipped.
        if (set) set(Mix(a, b, e));
      });
}

int Tween::Kill(const Trackable* target, bool complete) {
  TweenSystem* sys = TweenSystem::Current();
  return sys ? sys->Kill(target, complete) : 0;
}

bool Tween::IsTweening(const Trackable* target) {
  TweenSystem* sys = TweenSystem::Current();
  return sys && sys->IsTweening(target);
}

int Tween::ActiveCount() {
  TweenSystem* sys = TweenSystem::Current();
  return sys ? sys->ActiveCount() : 0;
}

void Tween::KillAll() {
  if (TweenSystem* sys = TweenSystem::Current()) sys->KillAll();
}

}  // namespace engine
