/*
 * Shows one shape in detail and plays its detail clip. OpenAnalysisPanel keeps a copy of the
 * shape, which the sound button reads later. Turning a page goes out to RecognizingShapesCtr,
 * which picks the neighbour and has its button call OpenAnalysisPanel again on this panel. Opening
 * and closing use the popup stack when there is one and otherwise switch the object directly.
 */
#include "app/learning/RecognizingShapes/RecognizingShapesAnalysis.h"

#include "app/framework/model/request/SetActiveRequest.h"
#include "app/learning/LessonBrowser/LessonBrowser.h"
#include "app/learning/RecognizingShapes/RecognizingShapesCtr.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(RecognizingShapesAnalysis) {
  t.Field("PanelViewImage", &RecognizingShapesAnalysis::PanelViewImage);
  t.Field("Source", &RecognizingShapesAnalysis::Source);
  t.Handler("BtnPlayAudio", &RecognizingShapesAnalysis::BtnPlayAudio);
  t.Handler("BtnChangePage", &RecognizingShapesAnalysis::BtnChangePage);
  t.Handler("BtnClosePanel", &RecognizingShapesAnalysis::BtnClosePanel);
}

// Also called while the panel is already open, when a page is turned: picture and stored shape are
// replaced together, so the sound button matches what is shown.
void RecognizingShapesAnalysis::OpenAnalysisPanel(const YunMu& data) {
  if (SetActiveRequest* stack = SetActiveRequest::Instance.Get())
    stack->OpenObject(Owner());
  else
    Owner()->SetActive(true);
  if (PanelViewImage) PanelViewImage->SetSprite(data.InSideSprite);
  _data = data;
}

void RecognizingShapesAnalysis::BtnPlayAudio() {
  // Stops what plays; a shape without its detail clip then plays nothing.
  LessonBrowser::PlayAudio(Source.Get(), _data.Clip(YunMu::DETAIL_CLIP));
}

void RecognizingShapesAnalysis::BtnChangePage(bool isNext) {
  // Silences the old shape first, as the new page replaces the stored data without touching the
  // source.
  LessonBrowser::StopAudio(Source.Get());
  if (RecognizingShapesCtr* ctr = RecognizingShapesCtr::Instance.Get()) ctr->ChangePage(isNext);
}

void RecognizingShapesAnalysis::BtnClosePanel() {
  LessonBrowser::StopAudio(Source.Get());
  if (SetActiveRequest* stack = SetActiveRequest::Instance.Get())
    stack->CloseObject(Owner());
  else
    Owner()->SetActive(false);
}
