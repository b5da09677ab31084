/*
 * Shows one lesson item in detail and plays its sounds, singly or as an automatic pass.
 * OpenAnalysisPanel and RefreshView put the item in _data, and LoadContent builds the view from it
 * and collects the sound buttons. A tap on a button starts _singleRun and the toggle starts
 * _autoPlayRun; each stops the other first, because both share one audio source and one highlight.
 * Moving to another item or disabling the panel stops both runs, clears the highlight and switches
 * the toggle off.
 */
#include "app/learning/RecognizeNumbers/TrainAnalysis.h"

#include "app/learning/LessonBrowser/LessonBrowser.h"
#include "app/learning/LessonBrowser/LessonSequence.h"
#include "app/learning/RecognizeNumbers/TrainAudioButton.h"
#include "app/learning/RecognizeNumbers/TrainCtr.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(TrainAnalysis) {
  t.Field("PanelViewImage", &TrainAnalysis::PanelViewImage);
  t.Field("ContentParent", &TrainAnalysis::ContentParent);
  t.Field("Source", &TrainAnalysis::Source);
  t.Field("AutoPlayToggle", &TrainAnalysis::AutoPlayToggle);
  t.Handler("OnAutoPlayToggleChanged", &TrainAnalysis::OnAutoPlayToggleChanged);
  t.Handler("NextBtnOnClick", &TrainAnalysis::NextBtnOnClick);
  t.Handler("PreviousBtnOnClick", &TrainAnalysis::PreviousBtnOnClick);
  t.Handler("BackOnClick", &TrainAnalysis::BackOnClick);
}

void TrainAnalysis::OpenAnalysisPanel(const TrainData& data) {
  if (TrainCtr* ctr = TrainCtr::Instance.Get()) ctr->OpenOrCloseMainPanel(false);
  Owner()->SetActive(true);
  // The item is copied, because the sound sequences go on reading it after this call has returned.
  _data = data;
  LoadContent(_data);
}

void TrainAnalysis::LoadContent(const TrainData& data) {
  // The earlier copy goes first, so that two items' content is not shown together and its buttons
  // are not collected below.
  CleanupContent();
  if (data.AnalysisTemplate && ContentParent) {
    if (PanelViewImage) PanelViewImage->Owner()->SetActive(false);
    if (engine::Engine* e = engine::Engine::Current()) {
      engine::GameObject* content = e->Instantiate(data.AnalysisTemplate.Get(), ContentParent.Get());
      content->SetAsFirstSibling();
      content->SetActive(true);
      _currentContent.Reset(content);
    }
  } else if (PanelViewImage) {
    PanelViewImage->Owner()->SetActive(true);
    PanelViewImage->SetSprite(data.ImageInside);
  }
  // Destroyed content has left the searches already, so its buttons do not count.
  _audioBtns.clear();
  for (TrainAudioButton* b : Owner()->GetComponentsInChildren<TrainAudioButton>(true))
    _audioBtns.emplace_back(b);
}

void TrainAnalysis::OnAudioButtonClick(TrainAudioButton* btn) {
  if (_isAutoPlaying) StopAutoPlay();
  ClearHighlight();
  // An earlier single run still waiting for its clip to end would call ClearHighlight later and
  // switch off the new button's highlight.
  StopSequences();
  if (btn) _singleRun = StartCoroutine(PlayWithHighlight(btn->audioIndex, btn));
}

engine::Task TrainAnalysis::PlayWithHighlight(int index, TrainAudioButton* btn) {
  const auto& clips = _data.PronounceInside;
  // An index outside the list or an empty clip ends the run before anything is highlighted. With 3
  // clips, the indices 0 to 2 can play.
  if (index < 0 || index >= static_cast<int>(clips.size()) || !clips[index]) co_return;
  if (btn) {
    btn->SetHighlight(true);
    _currentHighlight.Reset(btn);
  }
  LessonBrowser::PlayAudio(Source.Get(), clips[index]);
  co_await engine::WaitSeconds{static_cast<float>(clips[index]->Length())};
  ClearHighlight();
}

void TrainAnalysis::OnAutoPlayToggleChanged() {
  if (AutoPlayToggle && AutoPlayToggle->GetIsOn()) {
    _isAutoPlaying = true;
    ClearHighlight();
    // A single sound still playing gives way to the auto-play: one voice at a time.
    StopSequences();
    LessonBrowser::StopAudio(Source.Get());
    LessonPass pass;
    pass.Count = static_cast<int>(_data.PronounceInside.size());
    // The callbacks read _data when they are called, not when the pass is built, so each checks
    // the index against the list as it is then.
    pass.ClipOf = [this](int i) -> engine::AudioClipRef {
      return i < static_cast<int>(_data.PronounceInside.size()) ? _data.PronounceInside[i]
                                                                 : nullptr;
    };
    pass.Play = [this](int i) {
      if (i >= static_cast<int>(_data.PronounceInside.size()) || !_data.PronounceInside[i]) return;
      // A clip without a matching button is still played, just with no highlight.
      if (TrainAudioButton* btn = FindAudioButton(i)) {
        btn->SetHighlight(true);
        _currentHighlight.Reset(btn);
      }
      LessonBrowser::PlayAudio(Source.Get(), _data.PronounceInside[i]);
    };
    pass.AfterClip = [this](int) { ClearHighlight(); };
    pass.KeepGoing = [this] { return AutoPlayToggle && AutoPlayToggle->GetIsOn(); };
    pass.Finished = [this] {
      _isAutoPlaying = false;
      SetAutoPlayOff();
    };
    pass.Pause = AUTO_PLAY_PAUSE;
    _autoPlayRun = StartCoroutine(LessonSequence::Run(std::move(pass)));
  } else {
    StopAutoPlay();
  }
}

// Ends the automatic pass alone and leaves _singleRun untouched; OnAudioButtonClick calls it
// before starting its own sound.
void TrainAnalysis::StopAutoPlay() {
  _isAutoPlaying = false;
  StopCoroutine(_autoPlayRun);
  _autoPlayRun = {};
  ClearHighlight();
  LessonBrowser::StopAudio(Source.Get());
  SetAutoPlayOff();
}

void TrainAnalysis::NextBtnOnClick() {
  if (TrainCtr* ctr = TrainCtr::Instance.Get()) ctr->SetNowIndex(ctr->NowIndex() + 1);
  RefreshView();
}

void TrainAnalysis::PreviousBtnOnClick() {
  if (TrainCtr* ctr = TrainCtr::Instance.Get()) ctr->SetNowIndex(ctr->NowIndex() - 1);
  RefreshView();
}

// The runs are stopped before _data is replaced, since their callbacks would otherwise go on with
// the new item's clips. Without a TrainCtr the present item is simply loaded again.
void TrainAnalysis::RefreshView() {
  ClearHighlight();
  StopSequences();
  LessonBrowser::StopAudio(Source.Get());
  _isAutoPlaying = false;
  SetAutoPlayOff();
  if (TrainCtr* ctr = TrainCtr::Instance.Get()) _data = ctr->GetCurrentData();
  LoadContent(_data);
}

// Sounds and sequences are not stopped here; that is left to OnDisable.
void TrainAnalysis::BackOnClick() {
  CleanupContent();
  Owner()->SetActive(false);
  if (TrainCtr* ctr = TrainCtr::Instance.Get()) ctr->OpenOrCloseMainPanel(true);
}

void TrainAnalysis::OnDisable() {
  StopSequences();
  ClearHighlight();
  _isAutoPlaying = false;
  SetAutoPlayOff();
  LessonBrowser::StopAudio(Source.Get());
  // BackOnClick may have cleaned up already; the handle is then empty and this second call does
  // nothing.
  CleanupContent();
}

// If several buttons share an index, the first one collected is taken; the result is null when
// none has it.
TrainAudioButton* TrainAnalysis::FindAudioButton(int index) const {
  for (auto& b : _audioBtns)
    if (b && b->audioIndex == index) return b.Get();
  return nullptr;
}

void TrainAnalysis::ClearHighlight() {
  if (_currentHighlight) _currentHighlight->SetHighlight(false);
  _currentHighlight.Reset();
}

void TrainAnalysis::CleanupContent() {
  if (_currentContent) engine::Engine::Destroy(_currentContent.Get());
  _currentContent.Reset();
}

void TrainAnalysis::StopSequences() {
  StopCoroutine(_autoPlayRun);
  StopCoroutine(_singleRun);
  _autoPlayRun = {};
  _singleRun = {};
}

// The toggle is set without notifying, so that OnAutoPlayToggleChanged does not run again from
// code that is already stopping the pass.
void TrainAnalysis::SetAutoPlayOff() {
  if (AutoPlayToggle) AutoPlayToggle->SetIsOnWithoutNotify(false);
}
