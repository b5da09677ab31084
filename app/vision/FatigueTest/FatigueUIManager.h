// FatigueUIManager: the flow of the fatigue test: the settings (age from 3, sex, glasses; kept in
// "FatigueAge", "FatigueSex", "FatigueGlass" and clamped to the toggles the scene has), the
// calibration (EyeTestCalibration; the card counts at its designed width until it is measured),
// the size list, the eye under test (right first) and the way back to the eye-care hub. A toggle
// handler acts only for the toggle that is on, so switching a group never stores the toggle that
// went off. The distance is read from the distance text at each optotype; a text that is not a
// distance from 1 to 500 cm keeps the last valid one.
#pragma once
#include <vector>

#include "app/vision/Calibration/EyeTestCalibration.h"

class FatigueUIManager : public EyeTestCalibration {
 public:
  static constexpr const char* BACK_SCENE = "EyeCare";
  static constexpr const char* RECALIBRATE_TIP = "屏幕大小变了，请重新校准";
  static constexpr int FIRST_AGE = 3;

  engine::Handle<engine::GameObject> ChoosePanel;
  engine::Handle<engine::GameObject> SizePanel;
  engine::Handle<engine::GameObject> DistancePanel;
  engine::Handle<engine::GameObject> TestPanel;
  engine::Handle<engine::GameObject> OneEyeResultPanel;
  engine::Handle<engine::GameObject> TwoEyeResultPanel;
  engine::Handle<engine::GameObject> RightTitle;
  engine::Handle<engine::GameObject> LeftTitle;
  engine::Handle<engine::GameObject> CorrectImage;
  engine::Handle<engine::GameObject> WrongImage;
  engine::Handle<engine::GameObject> RightEye1;
  engine::Handle<engine::Text> TextRightResult;
  engine::Handle<engine::Text> TextTestTimeRight;
  engine::Handle<engine::Text> TextCountDown;
  std::vector<float> FatigueVisualData;
  engine::Handle<engine::GameObject> Age;
  engine::Handle<engine::GameObject> Sex;
  engine::Handle<engine::GameObject> Glass;
  engine::Handle<engine::GameObject> Titles;
  int AgeNum = 3;
  int SexNum = 1;
  int GlassNum = 1;
  int StartNum = 0;
  bool isRightEye = true;

  void OnCreate() override;
  void OnStart() override;
  void ToggleAge(int i);
  void ToggleSex(int i);
  void ToggleGlass(int i);
  void InitData();
  void ButtonStartTest();
  void ButtonBack();

  // The distance in whole centimetres the distance text names now (or the last valid one).
  int CurrentDistance();
  // A stored value clamped to the values of the toggles under `group` (child k: first + k).
  static int Clamped(int value, int first, const engine::GameObject* group);

 protected:
  VideoRow VideoFor(int i) const override;
  void ShowVideoTitles(int i) override;
  void OnObtainedSize() override;
  void OnCalibrationLost() override;

 private:
  // Stores `value` under `key` into `field` when child value - first of `group` is on.
  void Choose(int& field, const char* key, int value, int first, const engine::GameObject* group);
  int _lastDistance = 45;
  int _restored[3] = {3, 1, 1};  // age, sex, glasses as read on creation
};
