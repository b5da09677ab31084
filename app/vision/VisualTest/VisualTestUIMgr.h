// VisualTestUIMgr: the flow of the acuity test: calibration and help videos (EyeTestCalibration),
// the eye under test (Eye: 0 left, 1 right), the per-eye panels, the start of a run and the way
// back to the eye-care hub. On the first frame the card counts at its designed width and the
// distance is 45 cm; the distance text sets CurrentDis, and a text that is not a distance from 1
// to 500 cm keeps the last valid one. When the screen's scale changes after a measurement, every
// step is closed and the card step asks for the calibration again.
#pragma once
#include "app/vision/Calibration/EyeTestCalibration.h"

class VisualTestPanel;

class VisualTestUIMgr : public EyeTestCalibration {
 public:
  static constexpr const char* BACK_SCENE = "EyeCare";
  static constexpr const char* RECALIBRATE_TIP = "屏幕大小变了，请重新校准";
  static constexpr const char* NO_LEVELS_TIP = "视力表数据缺失，暂时不能测试";

  engine::Handle<VisualTestPanel> TestPanel;
  engine::Handle<engine::GameObject> LeftSelectPanel;
  engine::Handle<engine::GameObject> RightSelectPanel;
  engine::Handle<engine::GameObject> Title1;
  engine::Handle<engine::GameObject> Title2;
  // The steps a lost calibration closes (the card step is opened again).
  engine::Handle<engine::GameObject> SizePanel;
  std::vector<engine::Handle<engine::GameObject>> StepPanels;
  int Eye = 0;
  float CurrentDis = 0;

  void OnStart() override;
  void SetEye(int eye);
  void BtnShowSelectPanel();
  void BtnStartTest();
  void BtnBack();

 protected:
  VideoRow VideoFor(int i) const override;
  void ShowVideoTitles(int i) override;
  void OnDistanceText(const std::string& text) override;
  void OnCalibrationLost() override;
};
