/*
 * Runs one number button: InitItem stores its data and index, a click starts the outside clip with
 * the mark, and the detail button passes the same data to the detail panel. Clicks go through
 * TrainCtr, which holds the selection shared by the buttons and the loop play. The playback
 * coroutine calls back into this object, so its handle is kept to stop it on a new click, on
 * deselection and on destruction.
 */
#include "app/learning/RecognizeNumbers/TrainOutsideItem.h"

#include "app/learning/LessonBrowser/LessonBrowser.h"
#include "app/learning/RecognizeNumbers/TrainAnalysis.h"
#include "app/learning/RecognizeNumbers/TrainCtr.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(TrainOutsideItem) {
  t.Field("Source", &TrainOutsideItem::Source);
  t.Field("AnalysisView", &TrainOutsideItem::AnalysisView);
  t.Field("Image", &TrainOutsideItem::Image);
  t.Field("SelectedObj", &TrainOutsideItem::SelectedObj);
  t.Handler("ItemOnClick", &TrainOutsideItem::ItemOnClick);
  t.Handler("AnalysisBtnOnClick", &TrainOutsideItem::AnalysisBtnOnClick);
}

void TrainOutsideItem::InitItem(const TrainData& data, int index) {
  _data = data;
  _index = index;
  Owner()->SetActive(true);
  if (Image) Image->SetSprite(_data.ImageOutSide);
  ChangeSelectedObj(false);
}

void TrainOutsideItem::ItemOnClick(bool isAutoPlay) {
  TrainCtr* ctr = TrainCtr::Instance.Get();
  if (!ctr) return;
  // A tap ends loop play, while a loop step passes true and so leaves its own loop running.
  if (!isAutoPlay && ctr->GetIsAuto()) ctr->StopLoopPlay();
  ctr->SetSelectedItem(this);
  // A second click on the same button replaces the running playback, so two runs never switch the
  // mark against each other.
  StopCoroutine(_playback);
  _playback = StartCoroutine(ItemOnClickPlayback());
}

engine::Task TrainOutsideItem::ItemOnClickPlayback() {
  return LessonBrowser::PlayMarked(Source.Get(), _data.PronounceOutside,
                                   [this](bool on) { ChangeSelectedObj(on); });
}

void TrainOutsideItem::StopSelectedPlayback() {
  StopCoroutine(_playback);
  _playback = {};
  // Stopping the coroutine is followed by silencing the source and clearing the mark here, so
  // neither depends on the playback reaching its end.
  if (Source) Source->Stop();
  ChangeSelectedObj(false);
}

void TrainOutsideItem::AnalysisBtnOnClick() {
  TrainCtr* ctr = TrainCtr::Instance.Get();
  if (ctr) ctr->StopLoopPlay();
  if (AnalysisView) AnalysisView->OpenAnalysisPanel(_data);
  // Makes this item the current one, so browsing continues from the item just opened.
  if (ctr) ctr->SetNowIndex(_index);
}

void TrainOutsideItem::ChangeSelectedObj(bool on) {
  if (SelectedObj) SelectedObj->SetActive(on);
}

void TrainOutsideItem::OnDestroy() {
  StopCoroutine(_playback);
}
