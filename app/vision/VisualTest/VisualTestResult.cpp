/*
 * Shows a run's value beside the stored one for the same eye, then stores the new value in its
 * place. The eye and the first level's value come through UIMgr; without it, eye 0 and a first
 * value of 0 are used.
 */
#include "app/vision/VisualTest/VisualTestResult.h"

#include "app/framework/tools/LocalPrefs.h"
#include "app/framework/tools/StringUtility.h"
#include "app/vision/VisualTest/VisualTestPanel.h"
#include "app/vision/VisualTest/VisualTestUIMgr.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(VisualTestResult) {
  t.Field("UIMgr", &VisualTestResult::UIMgr);
  t.Field("TextCurrentIndex", &VisualTestResult::TextCurrentIndex);
  t.Field("TextLastIndex", &VisualTestResult::TextLastIndex);
}

std::string VisualTestResult::Key(int eye) {
  return std::to_string(eye) + KEY_SUFFIX;
}

std::string VisualTestResult::MarkText(float value, float firstValue) {
  // With a first level of 4.0, 3.9 reads as below 4 and 4.1 as itself. The first test matters when
  // firstValue is 0, where the second would let 0 through.
  if (value <= BelowFirstLevel || value < firstValue)
    return UtilityTool::StringUtility::Format("低于{0}", firstValue);
  return UtilityTool::StringUtility::Format("{0}", value);
}

void VisualTestResult::ShowResult(float value) {
  const VisualTestUIMgr* mgr = UIMgr.Get();
  int eye = mgr ? mgr->Eye : 0;
  VisualTestPanel* panel = mgr ? mgr->TestPanel.Get() : nullptr;
  float first = panel ? panel->FirstValue() : 0;
  if (engine::Text* t = TextCurrentIndex.Get())
    t->SetText("本次最终看清视标：" + MarkText(value, first));
  std::string key = Key(eye);
  if (engine::Text* t = TextLastIndex.Get()) {
    if (LocalPrefs::HasKey(key))
      t->SetText("上次检测结果：" + MarkText(LocalPrefs::GetFloat(key), first));
    else
      t->SetText("上次检测结果：暂无");
  }
  // Must follow the read above, or the page would show this run's value as the previous one.
  LocalPrefs::SetFloat(key, value);
  Owner()->SetActive(true);
  LastRecord = {};
  LastRecord.testEye = eye;
  LastRecord.visionMark = value;
}
