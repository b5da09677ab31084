/*
 * Builds the number lesson's main panel and keeps the state that the panels share: the current
 * index, the selected item and the loop playback. InitView fills the rows of buttons from
 * DataConfig when the component starts. The detail panel then moves through the items with
 * SetNowIndex and GetCurrentData. The loop toggle starts a run that clicks the items by code, and
 * SetSelectedItem stops the previous item's playback when another one takes over.
 */
#include "app/learning/RecognizeNumbers/TrainCtr.h"

#include "app/learning/LessonBrowser/LessonBrowser.h"
#include "app/learning/LessonBrowser/LessonSequence.h"
#include "app/learning/RecognizeNumbers/TrainGroupItem.h"
#include "app/learning/RecognizeNumbers/TrainOutsideItem.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(TrainCtr) {
  t.Field("DataConfig", &TrainCtr::DataConfig);
  t.Field("GroupTemplate", &TrainCtr::GroupTemplate);
  t.Field("ItemTemplate", &TrainCtr::ItemTemplate);
  t.Field("MainPanelObj", &TrainCtr::MainPanelObj);
  t.Field("GroupContent", &TrainCtr::GroupContent);
  t.Field("LoopToggle", &TrainCtr::LoopToggle);
  t.Handler("OnLoopToggleChanged", &TrainCtr::OnLoopToggleChanged);
  t.Handler("BackBtnOnClick", &TrainCtr::BackBtnOnClick);
  t.Handler("OpenOrCloseMainPanel", &TrainCtr::OpenOrCloseMainPanel);
  t.Handler("NextBtnOnClick", &TrainCtr::NextBtnOnClick);
  t.Handler("PrevBtnOnClick", &TrainCtr::PrevBtnOnClick);
}

void TrainCtr::OnStart() {
  InitView();
}

void TrainCtr::InitView() {
  _allItems = DataConfig.GetAllItems();
  _allOutsideItems.clear();
  if (!GroupContent) return;
  engine::Engine* engine = engine::Engine::Current();
  // Items are numbered on across the groups: with groups of 5 and 3 items, start is 5 for the
  // second group and its last button gets index 7.
  int start = 0;
  int groupCount = static_cast<int>(DataConfig.trainGroups.size());
  for (int g = 0; g < groupCount; ++g) {
    const TrainGroup& group = DataConfig.trainGroups[g];
    // Rows already below GroupContent are used again, and the template is copied just for those
    // that are lacking.
    engine::GameObject* rowObj = g < GroupContent->ChildCount() ? GroupContent->Child(g) : nullptr;
    if (!rowObj && GroupTemplate && engine) {
      rowObj = engine->Instantiate(GroupTemplate.Get(), GroupContent.Get());
      if (rowObj) rowObj->SetName(GroupTemplate->Name() + std::to_string(g));
    }
    TrainGroupItem* row = rowObj ? rowObj->GetComponent<TrainGroupItem>() : nullptr;
    int count = static_cast<int>(group.items.size());
    if (row) {
      row->InitGroup(group.GroupTitleImage);
      for (int j = 0; j < count; ++j) {
        engine::GameObject* buttonObj = row->GetOrCreateChild(j, ItemTemplate.Get());
        auto* button = buttonObj ? buttonObj->GetComponent<TrainOutsideItem>() : nullptr;
        if (!button) continue;
        button->InitItem(group.items[j], start + j);
        _allOutsideItems.emplace_back(button);
      }
      row->HideExtraChildren(count);
    }
    // The count is added even when the group has no row, so that later groups keep their numbers.
    start += count;
  }
  // Surplus rows are hidden rather than destroyed, so a later InitView can find them by position.
  for (int r = groupCount; r < GroupContent->ChildCount(); ++r)
    GroupContent->Child(r)->SetActive(false);
  SetNowIndex(0);
}

// Callers pass the present index plus or minus one without a range check, so -1 and n both arrive
// here and are left to Wrap. With no items the index stays as it was.
void TrainCtr::SetNowIndex(int index) {
  int n = ItemCount();
  if (n == 0) return;
  _index = LessonSchedule::Wrap(index, n);
}

// The static empty item gives the returned reference something lasting to point to when the index
// is out of range. A reference into _allItems holds until InitView refills the list, so a caller
// that keeps the data needs a copy.
const TrainData& TrainCtr::GetCurrentData() const {
  static const TrainData none;
  if (_index < 0 || _index >= ItemCount()) return none;
  return _allItems[_index];
}

void TrainCtr::PlayAudio(engine::AudioSource* source, const engine::AudioClipRef& clip) {
  LessonBrowser::PlayAudio(source, clip);
}

void TrainCtr::StopAudio(engine::AudioSource* source) {
  LessonBrowser::StopAudio(source);
}

void TrainCtr::SetSelectedItem(TrainOutsideItem* item) {
  // Selecting the same item again does not stop it here; a different or null item does.
  if (_currentSelectedItem && _currentSelectedItem.Get() != item)
    _currentSelectedItem->StopSelectedPlayback();
  _currentSelectedItem.Reset(item);
}

void TrainCtr::OnLoopToggleChanged() {
  if (GetIsAuto()) {
    // An earlier run is stopped first, so that two loops do not click items at the same time.
    StopCoroutine(_loopPlayRun);
    _loopPlayRun = StartCoroutine(LessonSequence::Run(LessonSequence::LoopWhileOn(
        LoopToggle, static_cast<int>(_allOutsideItems.size()),
        [this](int i) -> engine::AudioClipRef {
          return i < ItemCount() ? _allItems[i].PronounceOutside : nullptr;
        },
        [this](int i) {
          if (_allOutsideItems[i]) _allOutsideItems[i]->ItemOnClick(true);
        },
        [this] { StopSelected(); })));
  } else {
    StopCoroutine(_loopPlayRun);
    _loopPlayRun = {};
    StopSelected();
  }
}

// Switches the loop off from code. The toggle is set without notifying, because the run and the
// selected item have already been stopped here.
void TrainCtr::StopLoopPlay() {
  StopCoroutine(_loopPlayRun);
  _loopPlayRun = {};
  StopSelected();
  if (LoopToggle) LoopToggle->SetIsOnWithoutNotify(false);
}

void TrainCtr::StopSelected() {
  if (_currentSelectedItem) _currentSelectedItem->StopSelectedPlayback();
}

void TrainCtr::BackBtnOnClick() {
  LessonBrowser::BackToMenu();
}

void TrainCtr::OpenOrCloseMainPanel(bool isOpen) {
  if (MainPanelObj) MainPanelObj->SetActive(isOpen);
}

void TrainCtr::NextBtnOnClick() {
  SetNowIndex(_index + 1);
}

void TrainCtr::PrevBtnOnClick() {
  SetNowIndex(_index - 1);
}

// A missing toggle counts as off, so OnLoopToggleChanged then takes the stopping branch.
bool TrainCtr::GetIsAuto() const {
  return LoopToggle && LoopToggle->GetIsOn();
}
