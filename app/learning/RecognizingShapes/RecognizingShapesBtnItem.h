// RecognizingShapesBtnItem: one shape button of the shape lesson's main panel. A tap (or a loop
// step) selects it, plays the shape's button clip and shows its mark for the clip's length; its
// detail button opens the detail panel on the shape. Selecting a button stops the previous one's
// mark and sound, so one voice plays at a time.
#pragma once
#include "app/learning/RecognizingShapes/YunMuData.h"
#include "engine/core/Component.h"
#include "engine/media/AudioSource.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Image.h"

class RecognizingShapesAnalysis;

class RecognizingShapesBtnItem : public engine::Component {
 public:
  engine::Handle<engine::AudioSource> Source;
  engine::Handle<RecognizingShapesAnalysis> AnalysisView;
  engine::Handle<engine::Image> Image;
  engine::Handle<engine::GameObject> SelectedObj;

  void InitItem(const YunMu& data, int index);
  // isLoop: a loop step rather than a tap.
  void ItemOnClick(bool isLoop);
  void StopSelectedPlayback();
  void AnalysisBtnOnClick();
  int Index() const { return _index; }
  bool IsMarked() const { return SelectedObj && SelectedObj->ActiveSelf(); }
  bool IsPlayingSound() const { return Source && Source->IsPlaying(); }
  void OnDestroy() override;

 private:
  engine::Task ItemOnClickPlayback();
  void ShowMark(bool on);

  YunMu _data;
  int _index = 0;
  engine::CoroutineHandle _playback;
};
