/*
 * Builds the clock list from TimeData and steps through it. A page turn works by calling the
 * neighbouring button's own tap method, so a turned page and a tapped one take the same path into
 * the detail page.
 */
#include "app/learning/RecognizingTime/RecognizingTimeCtr.h"

#include <string>

#include "app/learning/LessonBrowser/LessonBrowser.h"
#include "app/learning/LessonBrowser/LessonSchedule.h"
#include "app/learning/RecognizingTime/RecognizingTimeBtnItem.h"
#include "engine/core/Engine.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(RecognizingTimeCtr) {
  t.Field("TimeData", &RecognizingTimeCtr::TimeData);
  t.Field("BtnItem", &RecognizingTimeCtr::BtnItem);
  t.Field("Content", &RecognizingTimeCtr::Content);
  t.Field("CurPageIndex", &RecognizingTimeCtr::CurPageIndex);
  t.Handler("ChangePage", &RecognizingTimeCtr::ChangePage);
  t.Handler("BackBtnOnClick", &RecognizingTimeCtr::BackBtnOnClick);
}

void RecognizingTimeCtr::OnStart() {
  InitView();
}

void RecognizingTimeCtr::InitView() {
  // Set before the early return, so TotalCount matches the data even when no button can be built.
  _totalCount = static_cast<int>(TimeData.ItemDataArray.size());
  engine::Engine* engine = engine::Engine::Current();
  if (!Content || !BtnItem || !engine) return;
  for (int i = 0; i < _totalCount; ++i) {
    engine::GameObject* obj = engine->Instantiate(BtnItem.Get(), Content.Get());
    if (!obj) continue;
    // Numbered names keep every button's path its own.
    obj->SetName(BtnItem->Name() + std::to_string(i));
    if (auto* button = obj->GetComponent<RecognizingTimeBtnItem>())
      button->InitItem(TimeData.ItemDataArray[i], i);
  }
}

void RecognizingTimeCtr::ChangePage(bool isNext) {
  if (_totalCount <= 0 || !Content) return;
  // With 5 items, next from index 4 asks for 5 and previous from 0 asks for -1; Wrap brings them
  // round to 0 and 4.
  CurPageIndex = LessonSchedule::Wrap(CurPageIndex + (isNext ? 1 : -1), _totalCount);
  // The child position stands for the item index, so Content must hold the list buttons alone, in
  // item order.
  engine::GameObject* obj = Content->Child(CurPageIndex);
  if (auto* button = obj ? obj->GetComponent<RecognizingTimeBtnItem>() : nullptr) button->BtnItem();
}

void RecognizingTimeCtr::BackBtnOnClick() {
  LessonBrowser::BackToMenu();
}
