/*
 * Runs a test as a loop between the screen and Walk. StartRun draws level 0, each answer goes to
 * Walk, and its verdict either draws Walk.currentIndex or ends the run. ShowE stores the direction
 * it draws in currentDir, and the next answer is judged against it, so the two must change
 * together.
 */
#include "app/vision/VisualTest/VisualTestPanel.h"

#include "app/framework/tools/StringUtility.h"
#include "app/vision/Calibration/EOptotype.h"
#include "app/vision/Calibration/ScreenCalibration.h"
#include "app/vision/VisualTest/VisualTestResult.h"
#include "app/vision/VisualTest/VisualTestUIMgr.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(VisualTestPanel) {
  t.Field("UIMgr", &VisualTestPanel::UIMgr);
  t.Field("ResultPanel", &VisualTestPanel::ResultPanel);
  t.Field("TestData", &VisualTestPanel::TestData);
  t.Field("TextCurrentNum", &VisualTestPanel::TextCurrentNum);
  t.Field("EImage", &VisualTestPanel::EImage);
  t.Field("Audio", &VisualTestPanel::Audio);
  t.Field("CorrectClip", &VisualTestPanel::CorrectClip);
  t.Field("WrongClip", &VisualTestPanel::WrongClip);
  t.Field("currentDir", &VisualTestPanel::currentDir);
  t.Handler("BtnSelectDir", &VisualTestPanel::BtnSelectDir);
  t.Handler("TestOver", &VisualTestPanel::TestOver);
}

const VisualTestData& VisualTestPanel::Data() {
  if (_loaded) return _data;
  // Set before the load, so a table that fails is logged once and stays empty instead of being
  // tried again at each call.
  _loaded = true;
  engine::Scene* scene = Owner()->GetScene();
  auto data = VisualTestData::Load(TestData, scene ? scene->Source() : "");
  if (!data)
    engine::Log::Error("VisualTestPanel: level table \"" + TestData + "\": " + data.ErrorText());
  else
    _data = std::move(data.Value());
  return _data;
}

void VisualTestPanel::OnEnable() {
  Walk.Clear();
}

float VisualTestPanel::FirstValue() {
  return Data().Count() > 0 ? _data.VisualTestDataList.front().Value : 0;
}

void VisualTestPanel::StartRun() {
  Walk.Clear();
  ShowE(0);
}

float VisualTestPanel::GetMultiple(int currentIndex, int rowIndex) const {
  return _data.GetMultiple(currentIndex, rowIndex);
}

void VisualTestPanel::ShowE(int index) {
  // Called for its loading: the lines below read _data directly, and GetMultiple is const and
  // cannot load it.
  Data();
  if (index < 0 || index >= _data.Count()) return;
  float value = _data.VisualTestDataList[static_cast<size_t>(index)].Value;
  if (engine::Text* t = TextCurrentNum.Get())
    t->SetText(UtilityTool::StringUtility::Format("目前视力：{0}", value));
  const VisualTestUIMgr* mgr = UIMgr.Get();
  float side = mgr ? ScreenCalibration::OptotypeSide(
                         mgr->SFZWidth, GetMultiple(index, Walk.rowIndex), mgr->CurrentDis)
                   : 0;
  currentDir = EOptotype::RandomDir();
  if (engine::GameObject* e = EImage.Get()) {
    e->Rect.SizeDelta = {side, side};
    // A quarter turn per direction, so direction 3 turns the E by 270.
    e->Rect.LocalRotation = currentDir * 90.0f;
  }
  // Comes last, so the panel appears with the new E in place. Showing a hidden panel clears Walk
  // through OnEnable; between answers the panel is already shown and the counters stay.
  Owner()->SetActive(true);
}

void VisualTestPanel::BtnSelectDir(int dir) {
  // A press that arrives after TestOver has hidden the panel is dropped here.
  if (!Owner()->ActiveInHierarchy() || !HasLevels()) return;
  bool right = false;
  VisualTestWalk::Step step = Walk.Answer(dir, currentDir, _data.Count(), &right);
  // "Cannot see" still goes to Walk as an answer but plays neither clip.
  if (dir != VisualTestWalk::CannotSee)
    if (engine::AudioSource* a = Audio.Get())
      if (const engine::AudioClipRef& clip = right ? CorrectClip : WrongClip) a->PlayOneShot(clip);
  if (step == VisualTestWalk::Step::Over)
    TestOver();
  else
    ShowE(Walk.currentIndex);
}

void VisualTestPanel::TestOver() {
  Owner()->SetActive(false);
  // Still valid after hiding, because the counters clear when the panel shows, not when it hides.
  int passed = Walk.PassedLevel();
  float result = passed >= 0 && passed < _data.Count()
                     ? _data.VisualTestDataList[static_cast<size_t>(passed)].Value
                     : VisualTestResult::BelowFirstLevel;
  if (VisualTestResult* r = ResultPanel.Get()) r->ShowResult(result);
}
