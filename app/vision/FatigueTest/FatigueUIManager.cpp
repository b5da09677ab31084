/*
 * Holds the settings and panels of the fatigue test. Stored settings are read in OnCreate and
 * applied to the toggles in OnStart; after that the toggle handlers write changes through Choose.
 * A run starts with ButtonStartTest, which shows TestPanel for the eye in isRightEye, and the
 * optotype panel then reads the size list, SFZWidth and CurrentDistance from here. The calibration
 * calls back through OnObtainedSize and OnCalibrationLost to open the distance panel or return to
 * the size panel.
 */
#include "app/vision/FatigueTest/FatigueUIManager.h"

#include <algorithm>

#include "app/framework/model/request/AssetPackageRequest.h"
#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/OtherTool.h"
#include "app/vision/Calibration/ScreenCalibration.h"
#include "app/vision/FatigueTest/FatigueTestPanel.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Toggle.h"

LUMI_COMPONENT(FatigueUIManager) {
  t.Base<EyeTestCalibration>();
  t.Field("ChoosePanel", &FatigueUIManager::ChoosePanel);
  t.Field("SizePanel", &FatigueUIManager::SizePanel);
  t.Field("DistancePanel", &FatigueUIManager::DistancePanel);
  t.Field("TestPanel", &FatigueUIManager::TestPanel);
  t.Field("OneEyeResultPanel", &FatigueUIManager::OneEyeResultPanel);
  t.Field("TwoEyeResultPanel", &FatigueUIManager::TwoEyeResultPanel);
  t.Field("RightTitle", &FatigueUIManager::RightTitle);
  t.Field("LeftTitle", &FatigueUIManager::LeftTitle);
  t.Field("CorrectImage", &FatigueUIManager::CorrectImage);
  t.Field("WrongImage", &FatigueUIManager::WrongImage);
  t.Field("RightEye1", &FatigueUIManager::RightEye1);
  t.Field("TextRightResult", &FatigueUIManager::TextRightResult);
  t.Field("TextTestTimeRight", &FatigueUIManager::TextTestTimeRight);
  t.Field("TextCountDown", &FatigueUIManager::TextCountDown);
  t.Field("FatigueVisualData", &FatigueUIManager::FatigueVisualData);
  t.Field("Age", &FatigueUIManager::Age);
  t.Field("Sex", &FatigueUIManager::Sex);
  t.Field("Glass", &FatigueUIManager::Glass);
  t.Field("Titles", &FatigueUIManager::Titles);
  t.Field("AgeNum", &FatigueUIManager::AgeNum);
  t.Field("SexNum", &FatigueUIManager::SexNum);
  t.Field("GlassNum", &FatigueUIManager::GlassNum);
  t.Field("StartNum", &FatigueUIManager::StartNum);
  t.Field("isRightEye", &FatigueUIManager::isRightEye);
  t.Handler("ToggleAge", &FatigueUIManager::ToggleAge);
  t.Handler("ToggleSex", &FatigueUIManager::ToggleSex);
  t.Handler("ToggleGlass", &FatigueUIManager::ToggleGlass);
  t.Handler("InitData", &FatigueUIManager::InitData);
  t.Handler("ButtonStartTest", &FatigueUIManager::ButtonStartTest);
  t.Handler("ButtonBack", &FatigueUIManager::ButtonBack);
}

namespace {

// Null for a missing group, an index outside its children or a child without a toggle, so callers
// can pass unchecked values.
engine::Toggle* ToggleAt(const engine::GameObject* group, int index) {
  if (!group || index < 0 || index >= group->ChildCount()) return nullptr;
  engine::GameObject* child = group->Child(index);
  return child ? child->GetComponent<engine::Toggle>() : nullptr;
}

void Show(const engine::Handle<engine::GameObject>& g, bool shown) {
  if (engine::GameObject* o = g.Get()) o->SetActive(shown);
}

}  // namespace

// With first 3 and ten toggles the range is 3 to 12, so a stored 15 becomes 12. Without toggles
// the result is first, which also keeps std::clamp from getting an upper bound below the lower
// one.
int FatigueUIManager::Clamped(int value, int first, const engine::GameObject* group) {
  int count = group ? group->ChildCount() : 0;
  if (count <= 0) return first;
  return std::clamp(value, first, first + count - 1);
}

void FatigueUIManager::OnCreate() {
  // Read before any first-frame hook: a toggle group that starts first may switch its first
  // toggle on, and that toggle's handler stores its value.
  _restored[0] = AgeNum = Clamped(LocalPrefs::GetInt("FatigueAge", 3), FIRST_AGE, Age.Get());
  _restored[1] = SexNum = Clamped(LocalPrefs::GetInt("FatigueSex", 1), 1, Sex.Get());
  _restored[2] = GlassNum = Clamped(LocalPrefs::GetInt("FatigueGlass", 1), 1, Glass.Get());
}

void FatigueUIManager::OnStart() {
  // A toggle handler that ran since OnCreate may have overwritten the fields, so they are taken
  // from _restored again before the toggles are set from them.
  AgeNum = _restored[0];
  SexNum = _restored[1];
  GlassNum = _restored[2];
  // Child positions count from 0 and ages from FIRST_AGE: age 5 is child 2.
  if (engine::Toggle* t = ToggleAt(Age.Get(), AgeNum - FIRST_AGE)) t->SetIsOn(true);
  if (engine::Toggle* t = ToggleAt(Sex.Get(), SexNum - 1)) t->SetIsOn(true);
  if (engine::Toggle* t = ToggleAt(Glass.Get(), GlassNum - 1)) t->SetIsOn(true);
  // The same number that ShowE shows for the first optotype.
  StartNum = static_cast<int>(FatigueVisualData.size());
  // Until the card is measured it counts at its designed width, so an E is never drawn at 0.
  SFZWidth = CardLayoutWidth();
  MarkMeasured();
  InitData();
}

void FatigueUIManager::Choose(int& field, const char* key, int value, int first,
                              const engine::GameObject* group) {
  // The value picks the toggle to check, and a value without a toggle is not stored.
  engine::Toggle* t = ToggleAt(group, value - first);
  if (!t || !t->GetIsOn()) return;
  field = value;
  LocalPrefs::SetInt(key, value);
}

void FatigueUIManager::ToggleAge(int i) {
  Choose(AgeNum, "FatigueAge", i, FIRST_AGE, Age.Get());
}
void FatigueUIManager::ToggleSex(int i) {
  Choose(SexNum, "FatigueSex", i, 1, Sex.Get());
}
void FatigueUIManager::ToggleGlass(int i) {
  Choose(GlassNum, "FatigueGlass", i, 1, Glass.Get());
}

void FatigueUIManager::InitData() {
  // A caller that wants the left eye has to set isRightEye after this call, as RestartTest does.
  isRightEye = true;
  Show(TestPanel, false);
  Show(OneEyeResultPanel, false);
  Show(TwoEyeResultPanel, false);
  Show(CorrectImage, false);
  Show(WrongImage, false);
}

void FatigueUIManager::ButtonStartTest() {
  Show(RightTitle, isRightEye);
  Show(LeftTitle, !isRightEye);
  Show(CorrectImage, false);
  Show(WrongImage, false);
  // The panel's walk restarts at index 0 as it becomes visible, which matches the optotype drawn
  // by ShowE(0) below.
  Show(TestPanel, true);
  engine::GameObject* panel = TestPanel.Get();
  if (FatigueTestPanel* p = panel ? panel->GetComponentInChildren<FatigueTestPanel>() : nullptr)
    p->ShowE(0);
}

void FatigueUIManager::ButtonBack() {
  if (AssetPackageRequest::Instance) AssetPackageRequest::Instance->UpdatePackage(BACK_SCENE);
}

int FatigueUIManager::CurrentDistance() {
  const engine::Text* t = TextCurrentDis.Get();
  // _lastDistance is both fallback and result: after a valid 60, a text that is no distance still
  // gives 60, and before the first valid text the answer is 45.
  _lastDistance = ScreenCalibration::ParseDistance(t ? t->GetText() : "", _lastDistance);
  return _lastDistance;
}

EyeTestCalibration::VideoRow FatigueUIManager::VideoFor(int i) const {
  if (i == 0) return {"微视力疲劳介绍视频", "/VideoPlayer/Myopia/FatigueIntroduction.mp4"};
  if (i == 1) return {"微视力疲劳尺寸视频", "/VideoPlayer/Myopia/FatigueSize_1.mp4"};
  return {"微视力疲劳距离视频", "/VideoPlayer/Myopia/FatigueDistance.mp4"};
}

void FatigueUIManager::ShowVideoTitles(int i) {
  engine::GameObject* titles = Titles.Get();
  if (!titles) return;
  // All titles go off first, so an index without a title leaves none showing.
  for (engine::GameObject* child : titles->Children()) child->SetActive(false);
  if (i >= 0 && i < titles->ChildCount())
    if (engine::GameObject* child = titles->Child(i)) child->SetActive(true);
}

void FatigueUIManager::OnObtainedSize() {
  Show(DistancePanel, true);
}

void FatigueUIManager::OnCalibrationLost() {
  bool inUse = false;
  // Each panel's state is read before it is hidden, and inUse collects over all three. The size
  // panel opens in any case, but the tip appears only when one of them was open.
  for (auto* h : {&TestPanel, &OneEyeResultPanel, &DistancePanel})
    if (engine::GameObject* g = h->Get(); g && g->ActiveSelf()) {
      inUse = true;
      g->SetActive(false);
    }
  Show(SizePanel, true);
  if (inUse) OtherTool::TipWarning(RECALIBRATE_TIP);
}
