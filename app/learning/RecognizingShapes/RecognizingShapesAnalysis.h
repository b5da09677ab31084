// RecognizingShapesAnalysis: the shape lesson's detail panel: the shape's large picture, one
// sound button (the shape's detail clip, played only when the shape has it) and previous and
// next, which open the neighbouring shape through its button. It opens and closes through the
// popup stack, listed once however many pages are turned.
#pragma once
#include "app/learning/RecognizingShapes/YunMuData.h"
#include "engine/core/Component.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Image.h"

class RecognizingShapesAnalysis : public engine::Component {
 public:
  engine::Handle<engine::Image> PanelViewImage;
  engine::Handle<engine::AudioSource> Source;

  void OpenAnalysisPanel(const YunMu& data);
  void BtnPlayAudio();
  void BtnChangePage(bool isNext);
  // The panel's own back button: closes it as the back key does.
  void BtnClosePanel();
  bool IsPlayingSound() const { return Source && Source->IsPlaying(); }

 private:
  YunMu _data;
};
