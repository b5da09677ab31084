// TweenAnimation: a tween set up in a scene file on the object it animates: Kind (Move of the
// anchored position, Scale, Rotate, Fade of the object's Graphic or CanvasGroup) towards To
// (x, y; Scale, Rotate and Fade use x) over Duration with Ease, Delay and Loops (-1: forever).
// Play starts it (at the first frame with PlayOnStart, at each enable with PlayOnEnable: a panel
// that opens), PlayAll starts every TweenAnimation of the object (a scale and a fade together),
// Kill stops it; OnComplete fires when a finite run ends. From, when FromSet, is applied first,
// so a Play always runs the same way.
#pragma once
#include "engine/reflect/Event.h"
#include "engine/ui/Tween.h"

namespace engine {

enum class TweenKind { Move, Scale, Rotate, Fade };

class TweenAnimation : public Component {
 public:
  TweenKind Kind = TweenKind::Scale;
  Vec2 To{1, 1};
  bool FromSet = false;
  Vec2 From{0, 0};
  float Duration = 0.3f;
  float Delay = 0;
  Ease EaseType = Ease::OutQuad;
  int Loops = 1;
  LoopType Loop = LoopType::Restart;
  bool UnscaledTime = false;
  bool PlayOnStart = false;
  bool PlayOnEnable = false;
  Event OnComplete;

  void Play();
  void PlayAll();
  void Kill();
  bool IsPlaying() const { return _tween.IsActive(); }

  void OnStart() override;
  void OnEnable() override {
    if (PlayOnEnable) Play();
  }
  void OnDisable() override { Kill(); }

 private:
  TweenHandle _tween;
};

}  // namespace engine

LUMI_ENUM_NAMES(engine::TweenKind, {{"Move", engine::TweenKind::Move},
                                    {"Scale", engine::TweenKind::Scale},
                                    {"Rotate", engine::TweenKind::Rotate},
                                    {"Fade", engine::TweenKind::Fade}});
LUMI_ENUM_NAMES(engine::LoopType,
                {{"Restart", engine::LoopType::Restart}, {"Yoyo", engine::LoopType::Yoyo}});
