// QH_Calibration: the card calibration of the hyperopia drill (the shared EyeTestCalibration):
// until the card is measured the drill draws with the screen's own pixels per millimetre; a
// measurement, while the screen keeps its scale, gives the card's. Status (a text, optional)
// says which one the sizes follow.
#pragma once
#include "app/vision/Calibration/EyeTestCalibration.h"

class QH_Calibration : public EyeTestCalibration {
 public:
  static constexpr const char* RECALIBRATE_TIP = "屏幕大小变了，请重新校准";
  static constexpr const char* CARD_TEXT = "已按卡片校准";
  static constexpr const char* SCREEN_TEXT = "未校准：按屏幕参数显示";

  engine::Handle<engine::Text> Status;

  void OnStart() override;

 protected:
  VideoRow VideoFor(int i) const override;
  void ShowVideoTitles(int) override {}
  void OnObtainedSize() override;
  void OnCalibrationLost() override;

 private:
  void ShowStatus();
};
