/*
 * Holds the settings that a run depends on and opens its panels. VisualTestPanel reads SFZWidth
 * and CurrentDis for the size of each E, and VisualTestResult reads Eye for its storage key, so
 * all three should be set before BtnStartTest. The overrides at the end give EyeTestCalibration
 * what is particular to this test.
 */
#include "app/vision/VisualTest/VisualTestUIMgr.h"

#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/OtherTool.h"
#include "app/vision/Calibration/ScreenCalibration.h"
#include "app/vision/VisualTest/VisualTestPanel.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(VisualTestUIMgr) {
  t.Base<EyeTestCalibration>();
  t.Field("TestPanel", &VisualTestUIMgr::TestPanel);
  t.Field("LeftSelectPanel", &VisualTestUIMgr::LeftSelectPanel);
  t.Field("RightSelectPanel", &VisualTestUIMgr::RightSelectPanel);
  t.Field("Title1", &VisualTestUIMgr::Title1);
  t.Field("Title2", &VisualTestUIMgr::Title2);
  t.Field("SizePanel", &VisualTestUIMgr::SizePanel);
  t.Field("StepPanels", &VisualTestUIMgr::StepPanels);
  t.Field("Eye", &VisualTestUIMgr::Eye);
  t.Field("CurrentDis", &VisualTestUIMgr::CurrentDis);
  t.Handler("SetEye", &VisualTestUIMgr::SetEye);
  t.Handler("BtnShowSelectPanel", &VisualTestUIMgr::BtnShowSelectPanel);
  t.Handler("BtnStartTest", &VisualTestUIMgr::BtnStartTest);
  t.Handler("BtnBack", &VisualTestUIMgr::BtnBack);
}

void VisualTestUIMgr::OnStart() {
  // These starting values let an E be sized even when the user goes on without measuring.
  SFZWidth = CardLayoutWidth();
  CurrentDis = ScreenCalibration::DefaultDistance;
  MarkMeasured();
}

void VisualTestUIMgr::SetEye(int eye) {
  Eye = eye;
}

void VisualTestUIMgr::BtnShowSelectPanel() {
  engine::GameObject* panel = Eye != 0 ? RightSelectPanel.Get() : LeftSelectPanel.Get();
  if (panel) panel->SetActive(true);
}

void VisualTestUIMgr::BtnStartTest() {
  VisualTestPanel* panel = TestPanel.Get();
  // HasLevels loads the table on its first call, so a missing one gives a tip here and the panel
  // stays hidden.
  if (!panel || !panel->HasLevels()) {
    OtherTool::TipWarning(NO_LEVELS_TIP);
    return;
  }
  panel->StartRun();
}

void VisualTestUIMgr::BtnBack() {
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage(BACK_SCENE);
}

EyeTestCalibration::VideoRow VisualTestUIMgr::VideoFor(int i) const {
  if (i == 0) return {"微视力疲劳尺寸视频", "/VideoPlayer/Myopia/FatigueSize_1.mp4"};
  return {"微视力疲劳距离视频", "/VideoPlayer/Myopia/FatigueDistance.mp4"};
}

void VisualTestUIMgr::ShowVideoTitles(int i) {
  if (engine::GameObject* t = Title1.Get()) t->SetActive(i == 0);
  if (engine::GameObject* t = Title2.Get()) t->SetActive(i == 1);
}

void VisualTestUIMgr::OnDistanceText(const std::string& text) {
  // The distance in use, cut to whole centimetres, is the fallback: at 60, a text that is no
  // distance gives 60 again. The default serves only while CurrentDis is not above 0.
  int fallback = CurrentDis > 0 ? static_cast<int>(CurrentDis) : ScreenCalibration::DefaultDistance;
  CurrentDis = static_cast<float>(ScreenCalibration::ParseDistance(text, fallback));
}

void VisualTestUIMgr::OnCalibrationLost() {
  bool inUse = false;
  auto close = [&inUse](engine::GameObject* g) {
    // Tests the object's own flag, so a step that is on under a hidden parent is closed too and
    // does not reappear with it.
    if (g && g->ActiveSelf()) {
      inUse = true;
      g->SetActive(false);
    }
  };
  // Hides the panel without TestOver, so the broken-off run stores no result.
  if (VisualTestPanel* panel = TestPanel.Get()) close(panel->Owner());
  close(LeftSelectPanel.Get());
  close(RightSelectPanel.Get());
  for (auto& step : StepPanels) close(step.Get());
  // Comes after the closing, so the card step ends up shown even if StepPanels lists it too.
  if (engine::GameObject* size = SizePanel.Get()) size->SetActive(true);
  // With no step open there was nothing to interrupt, and no tip is shown.
  if (inUse) OtherTool::TipWarning(RECALIBRATE_TIP);
}
