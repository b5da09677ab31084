/*
 * Turns fields set on a component into one running tween. Play stops the earlier run, writes From
 * if asked, picks a Tween factory by Kind and puts the timing settings on the handle it returns.
 * That handle stays in _tween, which Kill and IsPlaying use.
 */
#include "engine/ui/TweenAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

LUMI_COMPONENT(TweenAnimation) {
  t.Field("Kind", &TweenAnimation::Kind);
  t.Field("To", &TweenAnimation::To);
  t.Field("FromSet", &TweenAnimation::FromSet);
  t.Field("From", &TweenAnimation::From);
  t.Field("Duration", &TweenAnimation::Duration);
  t.Field("Delay", &TweenAnimation::Delay);
  t.Field("Ease", &TweenAnimation::EaseType);
  t.Field("Loops", &TweenAnimation::Loops);
  t.Field("LoopType", &TweenAnimation::Loop);
  t.Field("UnscaledTime", &TweenAnimation::UnscaledTime);
  t.Field("PlayOnStart", &TweenAnimation::PlayOnStart);
  t.Field("PlayOnEnable", &TweenAnimation::PlayOnEnable);
  t.Field("OnComplete", &TweenAnimation::OnComplete);
  t.Handler("Play", &TweenAnimation::Play);
  t.Handler("PlayAll", &TweenAnimation::PlayAll);
  t.Handler("Kill", &TweenAnimation::Kill);
}

void TweenAnimation::OnStart() {
  // PlayOnEnable already started it in this activation.
  if (PlayOnStart && !(PlayOnEnable && IsPlaying())) Play();
}

void TweenAnimation::Kill() {
  _tween.Kill();
}

void TweenAnimation::PlayAll() {
  if (!Owner()) return;
  // The list includes this component, and Play itself skips those that are not active and enabled.
  for (TweenAnimation* a : Owner()->GetComponents<TweenAnimation>()) a->Play();
}

void TweenAnimation::Play() {
  GameObject* g = Owner();
  if (!g || !IsActiveAndEnabled()) return;
  // Otherwise the old and new tweens would both write the same value. The stopped run does not
  // fire OnComplete.
  _tween.Kill();
  Graphic* graphic = g->GetComponent<Graphic>();
  CanvasGroup* group = g->GetComponent<CanvasGroup>();
  switch (Kind) {
    case TweenKind::Move:
      // Written at once, not after the delay: with Delay 0.5 the object waits at From for half a
      // second.
      if (FromSet) g->Rect.AnchoredPosition = From;
      _tween = Tween::MoveAnchored(g, To, Duration);
      break;
    case TweenKind::Scale:
      if (FromSet) g->Rect.LocalScale = From;
      _tween = Tween::Scale(g, To, Duration);
      break;
    case TweenKind::Rotate:
      if (FromSet) g->Rect.LocalRotation = From.x;
      _tween = Tween::Rotate(g, To.x, Duration);
      break;
    case TweenKind::Fade:
      // A CanvasGroup takes precedence over a Graphic. With neither, no tween is made and the
      // settings below start nothing.
      if (group) {
        if (FromSet) group->Alpha = From.x;
        _tween = Tween::Fade(group, To.x, Duration);
      } else if (graphic) {
        if (FromSet) graphic->Tint.a = From.x;
        _tween = Tween::Fade(graphic, To.x, Duration);
      }
      break;
  }
  // The tween follows the object or a sibling component, not this one, so the callback checks
  // through a handle that this component still exists.
  Handle<TweenAnimation> self(this);
  _tween.SetEase(EaseType)
      .SetDelay(Delay)
      .SetLoops(Loops, Loop)
      .SetUnscaledTime(UnscaledTime)
      .OnComplete([self] {
        if (TweenAnimation* a = self.Get()) a->OnComplete.Invoke();
      });
}

}  // namespace engine
