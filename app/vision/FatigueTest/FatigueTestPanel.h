// FatigueTestPanel: the optotype panel of the fatigue test. As it becomes visible the run starts
// at the first optotype (FatigueWalk, with the Validate mode of the scene); ShowE draws optotype
// `index` of the size list at the calibrated size and the distance text's distance, with a new
// random direction, and shows how many optotypes are left; the answer buttons call
// ButtonSelectDir(0..3), which shows the right or wrong mark and hands a finished run's score to
// the result panel.
#pragma once
#include "app/vision/FatigueTest/FatigueWalk.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/media/AudioClipField.h"
#include "engine/media/AudioSource.h"
#include "engine/ui/Text.h"

class FatigueUIManager;
class FatigueResultPanel;

class FatigueTestPanel : public engine::Component {
 public:
  engine::Handle<FatigueUIManager> UIManager;
  engine::Handle<FatigueResultPanel> ResultPanel;
  engine::Handle<engine::Text> TextCurrentNum;
  engine::Handle<engine::GameObject> EImage;
  engine::Handle<engine::GameObject> CorrectImage;
  engine::Handle<engine::GameObject> WrongImage;
  engine::Handle<engine::AudioSource> Audio;
  engine::AudioClipRef CorrectClip;
  engine::AudioClipRef WrongClip;
  int currentDir = 0;
  int Validate = 0;
  FatigueWalk Walk;

  void OnEnable() override;
  void ShowE(int index);
  void ButtonSelectDir(int dir);

  // The E's side (layout units) for optotype `index` now; 0 outside the list.
  float SideOf(int index);
};
