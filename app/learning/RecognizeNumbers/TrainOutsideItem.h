// TrainOutsideItem: one item button of the number lesson's main panel. A picture tap (or a loop
// step) selects it, plays its outside clip and shows its mark for the clip's length; its detail
// button opens the detail panel on it.
#pragma once
#include "app/learning/RecognizeNumbers/TrainDataAsset.h"
#include "engine/core/Component.h"
#include "engine/media/AudioSource.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Image.h"

class TrainAnalysis;

class TrainOutsideItem : public engine::Component {
 public:
  engine::Handle<engine::AudioSource> Source;
  engine::Handle<TrainAnalysis> AnalysisView;
  engine::Handle<engine::Image> Image;
  engine::Handle<engine::GameObject> SelectedObj;

  void InitItem(const TrainData& data, int index);
  // isAutoPlay: a loop step rather than a tap.
  void ItemOnClick(bool isAutoPlay);
  void StopSelectedPlayback();
  void AnalysisBtnOnClick();
  void ChangeSelectedObj(bool on);
  int Index() const { return _index; }
  bool IsMarked() const { return SelectedObj && SelectedObj->ActiveSelf(); }
  void OnDestroy() override;

 private:
  engine::Task ItemOnClickPlayback();

  TrainData _data;
  int _index = 0;
  engine::CoroutineHandle _playback;
};
