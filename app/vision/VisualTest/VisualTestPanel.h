// VisualTestPanel: the optotype panel of the acuity test. It walks the level table (TestData, a
// data asset next to the scene or built in) with VisualTestWalk: ShowE draws the E of a level at
// the calibrated size with a new random direction, the answer buttons call BtnSelectDir (0 to 3 a
// direction, 4 cannot see), and TestOver hands the last level passed to the result panel (or
// VisualTestResult::BelowFirstLevel when none was). The counters clear whenever the panel shows.
#pragma once
#include <string>

#include "app/vision/VisualTest/VisualTestData.h"
#include "app/vision/VisualTest/VisualTestWalk.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClipField.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Text.h"

class VisualTestUIMgr;
class VisualTestResult;

class VisualTestPanel : public engine::Component {
 public:
  engine::Handle<VisualTestUIMgr> UIMgr;
  engine::Handle<VisualTestResult> ResultPanel;
  std::string TestData = "VisualTestData";
  engine::Handle<engine::Text> TextCurrentNum;
  engine::Handle<engine::GameObject> EImage;
  engine::Handle<engine::AudioSource> Audio;
  engine::AudioClipRef CorrectClip;
  engine::AudioClipRef WrongClip;
  int currentDir = 0;
  VisualTestWalk Walk;

  void OnEnable() override;

  // Clears the counters and draws level 0.
  void StartRun();
  void ShowE(int index);
  float GetMultiple(int currentIndex, int rowIndex) const;
  void BtnSelectDir(int dir);
  void TestOver();

  // The level table (read on first use) could be read and has levels.
  bool HasLevels() { return Data().Count() > 0; }
  const VisualTestData& Data();
  void SetData(VisualTestData data) {
    _data = std::move(data);
    _loaded = true;
  }
  // The value of the first level (what "below the first level" names); 0 without levels.
  float FirstValue();

 private:
  VisualTestData _data;
  bool _loaded = false;
};
