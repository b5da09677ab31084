/*
 * Builds the shape buttons and coordinates them. Child i of Content stands for shape i, and
 * InitView, ButtonAt, paging and loop play all rely on that match. Clicks report back through
 * SetSelectedItem, which lets one button give way to another. Loop play drives the same buttons
 * through ItemOnClick, and the toggle's change handler is the place where it starts and stops.
 */
#include "app/learning/RecognizingShapes/RecognizingShapesCtr.h"

#include <string>

#include "app/learning/LessonBrowser/LessonBrowser.h"
#include "app/learning/LessonBrowser/LessonSequence.h"
#include "app/learning/RecognizingShapes/RecognizingShapesBtnItem.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(RecognizingShapesCtr) {
  t.Field("Data", &RecognizingShapesCtr::Data);
  t.Field("BtnItem", &RecognizingShapesCtr::BtnItem);
  t.Field("Content", &RecognizingShapesCtr::Content);
  t.Field("LoopToggle", &RecognizingShapesCtr::LoopToggle);
  t.Field("CurIndex", &RecognizingShapesCtr::CurIndex);
  t.Handler("ChangePage", &RecognizingShapesCtr::ChangePage);
  t.Handler("OnLoopToggleChanged", &RecognizingShapesCtr::OnLoopToggleChanged);
  t.Handler("BackBtnOnClick", &RecognizingShapesCtr::BackBtnOnClick);
}

void RecognizingShapesCtr::OnStart() {
  InitView();
}

void RecognizingShapesCtr::InitView() {
  if (!Content) return;
  int n = ShapeCount();
  int c = Content->ChildCount();
  // Surplus buttons are hidden, not destroyed, so the child count c stays valid for the loop
  // below.
  for (int i = c - 1; i >= n; --i) Content->Child(i)->SetActive(false);
  engine::Engine* engine = engine::Engine::Current();
  for (int i = 0; i < n; ++i) {
    // With 3 children and 5 shapes, shapes 0 to 2 reuse children and shapes 3 and 4 get copies of
    // BtnItem.
    engine::GameObject* obj = i < c ? Content->Child(i) : nullptr;
    if (!obj && BtnItem && engine) {
      obj = engine->Instantiate(BtnItem.Get(), Content.Get());
      // Numbered names keep every button's path its own.
      if (obj) obj->SetName(BtnItem->Name() + std::to_string(i));
    }
    if (auto* button = obj ? obj->GetComponent<RecognizingShapesBtnItem>() : nullptr)
      button->InitItem(Data.YunMuList[i], i);
    // A missing clip is reported but the button stays usable; the message counts from one, so
    // index 0 is shape 1.
    if (!Data.YunMuList[i].HasBothClips())
      engine::Log::Warning("认识图形: 第" + std::to_string(i + 1) + "个图形缺少声音");
  }
}

void RecognizingShapesCtr::ChangePage(bool isNext) {
  int n = ShapeCount();
  if (n == 0) return;
  // With 5 shapes, next from index 4 gives 5, which wraps to 0, and previous from 0 gives -1,
  // which wraps to 4.
  CurIndex = LessonSchedule::Wrap(CurIndex + (isNext ? 1 : -1), n);
  if (RecognizingShapesBtnItem* button = ButtonAt(CurIndex)) button->AnalysisBtnOnClick();
}

// The same item is left running, since its own click handler restarts the playback. Null stops the
// current button and clears the selection.
void RecognizingShapesCtr::SetSelectedItem(RecognizingShapesBtnItem* item) {
  if (_currentSelectedItem && _currentSelectedItem.Get() != item)
    _currentSelectedItem->StopSelectedPlayback();
  _currentSelectedItem.Reset(item);
}

void RecognizingShapesCtr::StopSelectedPlayback() {
  if (_currentSelectedItem) _currentSelectedItem->StopSelectedPlayback();
}

void RecognizingShapesCtr::OnLoopToggleChanged() {
  // Any earlier run ends first, so switching on again never leaves two loops driving the buttons.
  StopCoroutine(_loopPlayRun);
  _loopPlayRun = {};
  if (!GetIsLoop()) {
    StopSelectedPlayback();
    return;
  }
  _loopPlayRun = StartCoroutine(LessonSequence::Run(LessonSequence::LoopWhileOn(
      LoopToggle, ShapeCount(),
      [this](int i) -> engine::AudioClipRef {
        // The count is passed when the loop starts, so the index is checked again against the list
        // as it is now.
        return i < ShapeCount() ? Data.YunMuList[i].Clip(YunMu::BUTTON_CLIP) : nullptr;
      },
      [this](int i) {
        // True marks a loop step; with false the button would switch the loop off at its first
        // shape.
        if (RecognizingShapesBtnItem* button = ButtonAt(i)) button->ItemOnClick(true);
      },
      [this] { StopSelectedPlayback(); })));
}

void RecognizingShapesCtr::SetLoopOff() {
  // Relies on the notifying setter: the handler it triggers stops the run and the selected button.
  if (LoopToggle) LoopToggle->SetIsOn(false);
}

void RecognizingShapesCtr::BackBtnOnClick() {
  LessonBrowser::BackToMenu();
}

bool RecognizingShapesCtr::GetIsLoop() const {
  return LoopToggle && LoopToggle->GetIsOn();
}

RecognizingShapesBtnItem* RecognizingShapesCtr::ButtonAt(int i) const {
  // A child without the button component gives null, which callers treat as nothing to open or
  // play.
  engine::GameObject* obj = Content ? Content->Child(i) : nullptr;
  return obj ? obj->GetComponent<RecognizingShapesBtnItem>() : nullptr;
}
