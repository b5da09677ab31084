// VisualTestResult: the result page of the acuity test. ShowResult shows this run's value beside
// the eye's previous one (preference "<eye digit>VisualTestLastIndex", a float), then stores this
// value under that key. BelowFirstLevel (stored as 0) stands for a run that passed no level and
// reads "低于" + the first level's value; an eye without a stored value reads "暂无", never the
// other eye's.
#pragma once
#include <string>

#include "app/vision/VisualTest/VisualTestConfig.h"
#include "engine/core/Component.h"
#include "engine/ui/Text.h"

class VisualTestUIMgr;

class VisualTestResult : public engine::Component {
 public:
  static constexpr float BelowFirstLevel = 0;
  static constexpr const char* KEY_SUFFIX = "VisualTestLastIndex";

  engine::Handle<VisualTestUIMgr> UIMgr;
  engine::Handle<engine::Text> TextCurrentIndex;
  engine::Handle<engine::Text> TextLastIndex;
  // The result record this run would send (no records service exists).
  VisualTestConfig::SaveVisualCasePlugin LastRecord;

  void ShowResult(float value);

  static std::string Key(int eye);
  // The text of a result value: the value in its shortest decimal form, or "低于<first>" for a
  // value below the first level's.
  static std::string MarkText(float value, float firstValue);
};
