/*
 * Runs one eye's optotypes: draws an E, judges the pressed direction and lets Walk decide what
 * follows. Showing the panel resets Walk through OnEnable, and the manager then calls ShowE(0), so
 * the panel has to be hidden between runs for the index to return to 0. Sizes and distance come
 * from FatigueUIManager, and a finished score goes to FatigueResultPanel.
 */
#include "app/vision/FatigueTest/FatigueTestPanel.h"

#include <string>

#include "app/vision/Calibration/EOptotype.h"
#include "app/vision/Calibration/ScreenCalibration.h"
#include "app/vision/FatigueTest/FatigueResultPanel.h"
#include "app/vision/FatigueTest/FatigueUIManager.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(FatigueTestPanel) {
  t.Field("UIManager", &FatigueTestPanel::UIManager);
  t.Field("ResultPanel", &FatigueTestPanel::ResultPanel);
  t.Field("TextCurrentNum", &FatigueTestPanel::TextCurrentNum);
  t.Field("EImage", &FatigueTestPanel::EImage);
  t.Field("CorrectImage", &FatigueTestPanel::CorrectImage);
  t.Field("WrongImage", &FatigueTestPanel::WrongImage);
  t.Field("Audio", &FatigueTestPanel::Audio);
  t.Field("CorrectClip", &FatigueTestPanel::CorrectClip);
  t.Field("WrongClip", &FatigueTestPanel::WrongClip);
  t.Field("currentDir", &FatigueTestPanel::currentDir);
  t.Field("Validate", &FatigueTestPanel::Validate);
  t.Handler("ButtonSelectDir", &FatigueTestPanel::ButtonSelectDir);
}

void FatigueTestPanel::OnEnable() {
  Walk.Start(Validate);
}

float FatigueTestPanel::SideOf(int index) {
  FatigueUIManager* mgr = UIManager.Get();
  if (!mgr || index < 0 || index >= static_cast<int>(mgr->FatigueVisualData.size())) return 0;
  // Real division throughout: a whole-number 500 / d would draw the E up to 15.7 % too large.
  return ScreenCalibration::OptotypeSide(mgr->SFZWidth,
                                         mgr->FatigueVisualData[static_cast<size_t>(index)],
                                         static_cast<float>(mgr->CurrentDistance()));
}

void FatigueTestPanel::ShowE(int index) {
  FatigueUIManager* mgr = UIManager.Get();
  int n = mgr ? static_cast<int>(mgr->FatigueVisualData.size()) : 0;
  if (index < 0 || index >= n) return;
  // The number counts down to 1: with 20 sizes, index 0 shows 20 and index 19 shows 1.
  if (engine::Text* t = TextCurrentNum.Get()) t->SetText(std::to_string(n - index));
  float side = SideOf(index);
  currentDir = EOptotype::RandomDir();
  if (engine::GameObject* e = EImage.Get()) {
    e->Rect.SizeDelta = {side, side};
    // The same value turns the E and later judges the answer; direction 3 turns it by 270 degrees.
    e->Rect.LocalRotation = currentDir * 90.0f;
  }
}

void FatigueTestPanel::ButtonSelectDir(int dir) {
  FatigueUIManager* mgr = UIManager.Get();
  // A press on a hidden panel is dropped, so a late one cannot score again once ShowResult has
  // hidden it. An empty list must stop here too: a wrong answer with count 0 would end the run at
  // 57 - 0, the full score.
  if (!mgr || !Owner()->ActiveInHierarchy() || mgr->FatigueVisualData.empty()) return;
  bool right = dir == currentDir;
  if (engine::GameObject* g = CorrectImage.Get()) g->SetActive(right);
  if (engine::GameObject* g = WrongImage.Get()) g->SetActive(!right);
  if (engine::AudioSource* a = Audio.Get())
    if (const engine::AudioClipRef& clip = right ? CorrectClip : WrongClip) a->PlayOneShot(clip);
  int score = 0;
  FatigueWalk::Step step =
      Walk.Answer(right, Validate, static_cast<int>(mgr->FatigueVisualData.size()), score);
  if (step == FatigueWalk::Step::Over) {
    if (FatigueResultPanel* r = ResultPanel.Get()) r->ShowResult(score);
    return;
  }
  // For SameOptotype the index is unchanged, so this redraws the same size with a freshly drawn
  // direction.
  ShowE(Walk.currentIndex);
}
