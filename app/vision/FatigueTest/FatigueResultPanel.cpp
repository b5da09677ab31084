/*
 * Turns a finished eye's score into a page and moves the test from the right eye to the left.
 * ShowResult branches on the manager's isRightEye: the right eye leads to the one-eye page and a
 * countdown that ends in RestartTest(false), the left eye to the two-eye page. The right score
 * waits in FatigueResultData meanwhile, because ResultData needs both.
 */
#include "app/vision/FatigueTest/FatigueResultPanel.h"

#include <string>

#include "app/framework/tools/StringUtility.h"
#include "app/vision/Calibration/VisionDate.h"
#include "app/vision/FatigueTest/FatigueResultData.h"
#include "app/vision/FatigueTest/FatigueUIManager.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(FatigueResultPanel) {
  t.Field("UIManager", &FatigueResultPanel::UIManager);
  t.Field("ResultData", &FatigueResultPanel::ResultData);
  t.Handler("RestartTest", &FatigueResultPanel::RestartTest);
}

namespace {
void Show(const engine::Handle<engine::GameObject>& g, bool shown) {
  if (engine::GameObject* o = g.Get()) o->SetActive(shown);
}
}  // namespace

void FatigueResultPanel::ShowResult(int score) {
  FatigueUIManager* mgr = UIManager.Get();
  FatigueResultData* data = ResultData.Get();
  if (!mgr) return;
  if (mgr->isRightEye) {
    if (data) data->rightEyeResult = score;
    if (engine::Text* t = mgr->TextRightResult.Get()) t->SetText(std::to_string(score));
    if (engine::GameObject* mark = mgr->RightEye1.Get()) {
      // The split is at full score: 57 shows child 0, and 56 or less shows child 1.
      if (mark->ChildCount() > 0) mark->Child(0)->SetActive(score > 56);
      if (mark->ChildCount() > 1) mark->Child(1)->SetActive(score < 57);
    }
    if (engine::Text* t = mgr->TextTestTimeRight.Get())
      t->SetText("检测时间：" + VisionDate::Now().Text());
    Show(mgr->TestPanel, false);
    Show(mgr->OneEyeResultPanel, true);
    // The countdown belongs to this component, which stays active through both runs.
    countdownRun = StartCoroutine(CountDown());
    return;
  }
  // The right eye's score was stored by the earlier call, so the left one must be set before
  // ResultData reads both.
  if (data) {
    data->leftEyeResult = score;
    data->ResultData();
  }
  Show(mgr->TestPanel, false);
  Show(mgr->TwoEyeResultPanel, true);
}

engine::Task FatigueResultPanel::CountDown() {
  for (int i = 3; i >= 1; --i) {
    if (FatigueUIManager* mgr = UIManager.Get())
      if (engine::Text* t = mgr->TextCountDown.Get())
        t->SetText(UtilityTool::StringUtility::Format("继续测试左眼 {0}s", i));
    co_await engine::WaitSeconds{1};
  }
  RestartTest(false);
}

void FatigueResultPanel::RestartTest(bool isRight) {
  FatigueUIManager* mgr = UIManager.Get();
  if (!mgr) return;
  mgr->InitData();
  // InitData sets isRightEye back to true, so the eye is set after it, and before ButtonStartTest,
  // which picks the title from it.
  mgr->isRightEye = isRight;
  // Stopping a sequence from inside itself only marks it; it is reaped after it returns.
  if (countdownRun) StopCoroutine(countdownRun);
  countdownRun = {};
  mgr->ButtonStartTest();
}
