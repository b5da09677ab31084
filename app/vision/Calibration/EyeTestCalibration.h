// EyeTestCalibration: the calibration and help-video part of a vision test's flow component. The
// card slider scales SFZImage, the obtain-size button measures it into SFZWidth, the distance
// slider sets DistanceImage's width and TextCurrentDis; help videos play through the scene's
// video loader at the content base + the path the test names. The test that derives from it says
// which video each index plays and what follows a measurement.
//
// A measurement holds only while the screen keeps the scale it was taken at: when the canvas's
// pixels per layout unit change after it, or the window reports a resize while the scene holds
// its physical scale, the test is told (OnCalibrationLost) so that it asks for the calibration
// again.
#pragma once
#include <string>

#include "app/framework/model/common/LoadVideoUrl.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/platform/Screen.h"
#include "engine/ui/Text.h"

class EyeTestCalibration : public engine::Component, public engine::HeldScaleResizeHandler {
 public:
  engine::Handle<engine::GameObject> SFZImage;
  engine::Handle<engine::GameObject> DistanceImage;
  engine::Handle<engine::Text> TextCurrentDis;
  float SFZWidth = 0;
  engine::Handle<engine::GameObject> VideoPanel;
  engine::Handle<LoadVideoUrl> LoadVideo;

  void OnSliderSizeValueChanged(engine::GameObject* slider);
  void ButtonObtainSize();
  void OnSliderDistanceValueChanged(engine::GameObject* slider);
  void ButtonVideoPlay(int i);
  void ButtonVideoBack();

  // The card picture's layout width before scaling.
  float CardLayoutWidth() const;
  // Screen pixels per layout unit where the card is drawn (its canvas's scale for the screen).
  float PixelsPerUnit() const;
  // Screen pixels per millimetre by the last measurement; 0 before one.
  float CalibratedPixelsPerMm() const;
  bool Measured() const { return _measured; }

  void OnUpdate() override;
  // The card was measured against the window as it was; a card held to the resized window is
  // measured again rather than trusted.
  void OnResizeWithHeldScale(int windowWidth, int windowHeight) override;

 protected:
  struct VideoRow {
    std::string Name;
    std::string Path;
  };
  virtual VideoRow VideoFor(int i) const = 0;
  // Shows the title objects of help video i (and hides the others).
  virtual void ShowVideoTitles(int i) = 0;
  virtual void OnObtainedSize() {}
  virtual void OnDistanceText(const std::string&) {}
  // The screen's scale changed since the measurement, which no longer holds.
  virtual void OnCalibrationLost() {}
  // Starts watching the scale with the current one.
  void MarkMeasured();

 private:
  void LoseMeasurement();
  bool _measured = false;
  float _measuredScale = 0;
};
