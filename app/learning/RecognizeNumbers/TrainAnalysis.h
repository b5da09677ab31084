// TrainAnalysis: the number lesson's detail panel: the item's large picture or a copy of its
// prepared content, the sound buttons found below the panel, single sounds with a highlight,
// auto-play of all the item's clips (0.5 s apart; off again at the end) and previous and next
// over all items.
#pragma once
#include <vector>

#include "app/learning/RecognizeNumbers/IAudioButtonHost.h"
#include "app/learning/RecognizeNumbers/TrainDataAsset.h"
#include "engine/core/Component.h"
#include "engine/media/AudioSource.h"
#include "engine/task/Scheduler.h"
#include "engine/ui/Image.h"
#include "engine/ui/Toggle.h"

class TrainAudioButton;

class TrainAnalysis : public engine::Component, public IAudioButtonHost {
 public:
  static constexpr float AUTO_PLAY_PAUSE = 0.5f;

  engine::Handle<engine::Image> PanelViewImage;
  engine::Handle<engine::GameObject> ContentParent;
  engine::Handle<engine::AudioSource> Source;
  engine::Handle<engine::Toggle> AutoPlayToggle;

  void OpenAnalysisPanel(const TrainData& data);
  void LoadContent(const TrainData& data);
  void OnAudioButtonClick(TrainAudioButton* btn) override;
  void OnAutoPlayToggleChanged();
  void StopAutoPlay();
  void NextBtnOnClick();
  void PreviousBtnOnClick();
  void RefreshView();
  void BackOnClick();
  void OnDisable() override;
  TrainAudioButton* FindAudioButton(int index) const;
  void ClearHighlight();
  void CleanupContent();
  bool IsAutoPlaying() const { return _isAutoPlaying; }
  TrainAudioButton* CurrentHighlight() const { return _currentHighlight.Get(); }
  engine::GameObject* CurrentContent() const { return _currentContent.Get(); }
  int AudioButtonCount() const { return static_cast<int>(_audioBtns.size()); }

 private:
  engine::Task PlayWithHighlight(int index, TrainAudioButton* btn);
  void StopSequences();
  void SetAutoPlayOff();

  TrainData _data;
  engine::Handle<TrainAudioButton> _currentHighlight;
  engine::CoroutineHandle _autoPlayRun;
  engine::CoroutineHandle _singleRun;
  bool _isAutoPlaying = false;
  std::vector<engine::Handle<TrainAudioButton>> _audioBtns;
  engine::Handle<engine::GameObject> _currentContent;
};
