// Tween: animations of rect values and colours over time, run in the Tweens stage (after the
// per-frame hooks, before layout). A tween starts in the frame after it was made, takes its
// start value when its delay is over, and is killed silently when its target is destroyed.
// TweenHandle is weak: it tests false once the tween finished or was killed. The default ease is
// OutQuad; time is scaled unless SetUnscaledTime(true).
//
//   Tween::Scale(panel, 1.0f, 0.2f).SetEase(Ease::OutBack).OnComplete([] { ... });
#pragma once
#include <functional>
#include <memory>

#include "engine/core/Handle.h"
#include "engine/core/Math.h"
#include "engine/ui/Easing.h"

namespace engine {

class GameObject;
class Graphic;
class CanvasGroup;
struct TweenData;

enum class LoopType { Restart, Yoyo };

class TweenHandle {
 public:
  TweenHandle() = default;
  explicit TweenHandle(std::weak_ptr<TweenData> d) : _d(std::move(d)) {}

  // Running, waiting for its delay or for its first frame.
  bool IsActive() const;
  explicit operator bool() const { return IsActive(); }
  // Stops it where it is; with `complete` it first jumps to the end and runs OnComplete.
  void Kill(bool complete = false);
  void Complete() { Kill(true); }

  TweenHandle& SetEase(Ease ease);
  TweenHandle& SetDelay(float seconds);
  // loops: the number of passes (-1: forever); Yoyo runs every second pass backwards.
  TweenHandle& SetLoops(int loops, LoopType type = LoopType::Restart);
  TweenHandle& SetUnscaledTime(bool unscaled = true);
  // Runs once when the last pass ends (not when killed without completing).
  TweenHandle& OnComplete(std::function<void()> call);

  // Progress of the current pass, 0..1 (0 while waiting).
  float Progress() const;

 private:
  std::weak_ptr<TweenData> _d;
};

class Tween {
 public:
  // The rect's AnchoredPosition.
  static TweenHandle MoveAnchored(GameObject* target, Vec2 to, float duration);
  static TweenHandle MoveAnchoredX(GameObject* target, float x, float duration);
  static TweenHandle MoveAnchoredY(GameObject* target, float y, float duration);
  // The pivot's screen position (pixels, origin top-left), as RectUtility sees it.
  static TweenHandle Move(GameObject* target, Vec2 screenTo, float duration);
  static TweenHandle Scale(GameObject* target, Vec2 to, float duration);
  static TweenHandle Scale(GameObject* target, float to, float duration);
  // LocalRotation in degrees (counter-clockwise), to the value given.
  static TweenHandle Rotate(GameObject* target, float degrees, float duration);
  // The alpha of the graphic's tint, or of the group.
  static TweenHandle Fade(Graphic* target, float alpha, float duration);
  static TweenHandle Fade(CanvasGroup* target, float alpha, float duration);
  static TweenHandle ColorTo(Graphic* target, Color to, float duration);
  // Any value: `set` receives from..to (eased); the tween dies with `target`.
  static TweenHandle Float(const Trackable* target, float from, float to, float duration,
                           std::function<void(float)> set);

  // Kills every tween of the target (OnComplete runs only with `complete`); returns how many.
  static int Kill(const Trackable* target, bool complete = false);
  static bool IsTweening(const Trackable* target);
  static int ActiveCount();
  static void KillAll();
};

}  // namespace engine
