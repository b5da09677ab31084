// TrainCtr: the number lesson's browser. On its first frame it lays out the data's groups as
// rows of item buttons (reusing rows and buttons already in the scene, copying the templates
// for the rest); it keeps the current item index over all groups, the selected item and the
// loop play of all items, which runs while LoopToggle is on and turns it off when it has nothing
// to play.
#pragma once
#include <vector>

#include "app/framework/tools/BehaviourSingleton.h"
#include "app/learning/RecognizeNumbers/TrainDataAsset.h"
#include "engine/media/AudioSource.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Toggle.h"

class TrainOutsideItem;

class TrainCtr : public BehaviourSingleton<TrainCtr> {
 public:
  TrainDataAsset DataConfig;
  engine::Handle<engine::GameObject> GroupTemplate;
  engine::Handle<engine::GameObject> ItemTemplate;
  engine::Handle<engine::GameObject> MainPanelObj;
  engine::Handle<engine::GameObject> GroupContent;
  engine::Handle<engine::Toggle> LoopToggle;

  void OnStart() override;
  void InitView();
  void SetNowIndex(int index);
  int NowIndex() const { return _index; }
  int ItemCount() const { return static_cast<int>(_allItems.size()); }
  // The current item; an empty item when there are none.
  const TrainData& GetCurrentData() const;
  void PlayAudio(engine::AudioSource* source, const engine::AudioClipRef& clip);
  void StopAudio(engine::AudioSource* source);
  void SetSelectedItem(TrainOutsideItem* item);
  void OnLoopToggleChanged();
  void StopLoopPlay();
  void BackBtnOnClick();
  void OpenOrCloseMainPanel(bool isOpen);
  void NextBtnOnClick();
  void PrevBtnOnClick();
  bool GetIsAuto() const;
  bool IsLoopPlaying() const { return _loopPlayRun.IsRunning(); }
  const std::vector<engine::Handle<TrainOutsideItem>>& AllOutsideItems() const {
    return _allOutsideItems;
  }

 private:
  void StopSelected();

  int _index = 0;
  engine::Handle<TrainOutsideItem> _currentSelectedItem;
  engine::CoroutineHandle _loopPlayRun;
  std::vector<TrainData> _allItems;
  std::vector<engine::Handle<TrainOutsideItem>> _allOutsideItems;
};
