/*
 * Runs one shape button and its playback. A click registers the button with RecognizingShapesCtr,
 * which silences the previously selected one, and then starts a coroutine that plays the clip and
 * switches the mark. The detail button ends loop play and sound before it opens the panel.
 * RecognizingShapesCtr uses these same two entry points for loop steps and page turns.
 */
#include "app/learning/RecognizingShapes/RecognizingShapesBtnItem.h"

#include "app/learning/LessonBrowser/LessonBrowser.h"
#include "app/learning/RecognizingShapes/RecognizingShapesAnalysis.h"
#include "app/learning/RecognizingShapes/RecognizingShapesCtr.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(RecognizingShapesBtnItem) {
  t.Field("Source", &RecognizingShapesBtnItem::Source);
  t.Field("AnalysisView", &RecognizingShapesBtnItem::AnalysisView);
  t.Field("Image", &RecognizingShapesBtnItem::Image);
  t.Field("SelectedObj", &RecognizingShapesBtnItem::SelectedObj);
  t.Handler("ItemOnClick", &RecognizingShapesBtnItem::ItemOnClick);
  t.Handler("AnalysisBtnOnClick", &RecognizingShapesBtnItem::AnalysisBtnOnClick);
}

void RecognizingShapesBtnItem::InitItem(const YunMu& data, int index) {
  _data = data;
  _index = index;
  Owner()->SetActive(true);
  if (Image) Image->SetSprite(_data.OutSideSprite);
  ShowMark(false);
}

void RecognizingShapesBtnItem::ItemOnClick(bool isLoop) {
  RecognizingShapesCtr* ctr = RecognizingShapesCtr::Instance.Get();
  if (!ctr) return;
  // Must come before the new playback starts: switching the loop off runs the toggle's handler,
  // which stops the selected button and could otherwise cut off the clip just begun.
  if (!isLoop && ctr->GetIsLoop()) ctr->SetLoopOff();
  ctr->SetSelectedItem(this);
  // Selecting the button that is already selected does not stop it, so its earlier run is ended
  // here before a new one takes its handle.
  StopCoroutine(_playback);
  _playback = StartCoroutine(ItemOnClickPlayback());
}

engine::Task RecognizingShapesBtnItem::ItemOnClickPlayback() {
  return LessonBrowser::PlayMarked(Source.Get(), _data.Clip(YunMu::BUTTON_CLIP),
                                   [this](bool on) { ShowMark(on); });
}

void RecognizingShapesBtnItem::StopSelectedPlayback() {
  StopCoroutine(_playback);
  _playback = {};
  // The sound stops with the mark: a button that gives way to another falls silent.
  LessonBrowser::StopAudio(Source.Get());
  ShowMark(false);
}

void RecognizingShapesBtnItem::AnalysisBtnOnClick() {
  RecognizingShapesCtr* ctr = RecognizingShapesCtr::Instance.Get();
  if (ctr) {
    ctr->SetLoopOff();
    // Whichever button played last falls silent before the detail panel speaks.
    ctr->StopSelectedPlayback();
  }
  // Covers this button when it is not the selected one or when there is no controller.
  StopSelectedPlayback();
  if (AnalysisView) AnalysisView->OpenAnalysisPanel(_data);
  // Page turns count from here: after opening index 2, next asks for 3 and previous for 1,
  // wrapping at the ends.
  if (ctr) ctr->CurIndex = _index;
}

void RecognizingShapesBtnItem::ShowMark(bool on) {
  if (SelectedObj) SelectedObj->SetActive(on);
}

void RecognizingShapesBtnItem::OnDestroy() {
  // The playback's callback holds a bare pointer to this object, so it must not outlive it.
  StopCoroutine(_playback);
}
