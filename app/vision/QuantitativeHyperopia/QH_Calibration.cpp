/*
 * Keeps the status text in step with the calibration: the start, a new measurement and a lost
 * calibration all go through ShowStatus, which picks the text from Measured().
 */
#include "app/vision/QuantitativeHyperopia/QH_Calibration.h"

#include "app/framework/tools/OtherTool.h"
#include "engine/reflect/TypeRegistry.h"

LUMI_COMPONENT(QH_Calibration) {
  t.Base<EyeTestCalibration>();
  t.Field("Status", &QH_Calibration::Status);
}

void QH_Calibration::OnStart() {
  ShowStatus();
}

// The row number is ignored: each row gives the size clip.
EyeTestCalibration::VideoRow QH_Calibration::VideoFor(int) const {
  return {"微视力疲劳尺寸视频", "/VideoPlayer/Myopia/FatigueSize_1.mp4"};
}

void QH_Calibration::OnObtainedSize() {
  ShowStatus();
}

void QH_Calibration::OnCalibrationLost() {
  ShowStatus();
  OtherTool::TipWarning(RECALIBRATE_TIP);
}

void QH_Calibration::ShowStatus() {
  if (engine::Text* t = Status.Get()) t->SetText(Measured() ? CARD_TEXT : SCREEN_TEXT);
}
