/*
 * Turns slider positions into a card scale and a viewing distance, and runs the help video panel.
 * Obtaining the size stores the card's scaled width together with the canvas scale of that moment,
 * and the two together give pixels per millimetre. OnUpdate and the resize callback then watch
 * that pairing, and either can drop it and notify the derived test through OnCalibrationLost.
 */
#include "app/vision/Calibration/EyeTestCalibration.h"

#include <cmath>

#include "app/framework/config/HttpsConfig.h"
#include "app/vision/Calibration/ScreenCalibration.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutUtility.h"
#include "engine/ui/Slider.h"

LUMI_COMPONENT(EyeTestCalibration) {
  t.Field("SFZImage", &EyeTestCalibration::SFZImage);
  t.Field("DistanceImage", &EyeTestCalibration::DistanceImage);
  t.Field("TextCurrentDis", &EyeTestCalibration::TextCurrentDis);
  t.Field("SFZWidth", &EyeTestCalibration::SFZWidth);
  t.Field("VideoPanel", &EyeTestCalibration::VideoPanel);
  t.Field("LoadVideo", &EyeTestCalibration::LoadVideo);
  t.Handler("OnSliderSizeValueChanged", &EyeTestCalibration::OnSliderSizeValueChanged);
  t.Handler("ButtonObtainSize", &EyeTestCalibration::ButtonObtainSize);
  t.Handler("OnSliderDistanceValueChanged", &EyeTestCalibration::OnSliderDistanceValueChanged);
  t.Handler("ButtonVideoPlay", &EyeTestCalibration::ButtonVideoPlay);
  t.Handler("ButtonVideoBack", &EyeTestCalibration::ButtonVideoBack);
}

namespace {

float SliderValue(engine::GameObject* slider) {
  const engine::Slider* s = slider ? slider->GetComponent<engine::Slider>() : nullptr;
  return s ? s->GetValue() : 0;
}

}  // namespace

float EyeTestCalibration::CardLayoutWidth() const {
  const engine::GameObject* card = SFZImage.Get();
  if (!card) return 0;
  // A card that has not been laid out has no usable rect width, so its size is worked out through
  // LayoutUtility instead.
  if (card->Rect.Laid) return card->Rect.Width();
  return engine::LayoutUtility::CurrentSize(*card, 0);
}

float EyeTestCalibration::PixelsPerUnit() const {
  // The canvas's scale for the screen as it is now: the card's own rect is not laid out while
  // its step is hidden.
  const engine::GameObject* card = SFZImage.Get();
  const engine::Canvas* canvas = card ? card->GetComponentInParent<engine::Canvas>() : nullptr;
  if (!canvas) return 1;
  return canvas->ScaleFactorFor(static_cast<float>(engine::Screen::Width()),
                                static_cast<float>(engine::Screen::Height()));
}

float EyeTestCalibration::CalibratedPixelsPerMm() const {
  // Zero tells callers there is no valid measurement, even though SFZWidth may still hold an old
  // width.
  if (!Measured()) return 0;
  return ScreenCalibration::PixelsPerMm(SFZWidth,
                                        _measuredScale > 0 ? _measuredScale : PixelsPerUnit());
}

void EyeTestCalibration::MarkMeasured() {
  _measured = true;
  _measuredScale = PixelsPerUnit();
}

void EyeTestCalibration::OnSliderSizeValueChanged(engine::GameObject* slider) {
  engine::GameObject* card = SFZImage.Get();
  if (!card) return;
  // Slider value 0.193 gives scale 1 and 0.386 gives scale 2; both axes get the same factor,
  // keeping the card's proportions.
  float s = ScreenCalibration::CardScale(SliderValue(slider));
  card->Rect.LocalScale = {s, s};
}

void EyeTestCalibration::ButtonObtainSize() {
  engine::GameObject* card = SFZImage.Get();
  if (!card) return;
  // A card 200 units wide at scale 1.5 is recorded as 300, since the layout width leaves the
  // slider's scale out.
  SFZWidth = CardLayoutWidth() * card->Rect.LocalScale.x;
  // Marking comes before the hook so that OnObtainedSize already sees Measured() as true and can
  // ask for pixels per millimetre.
  MarkMeasured();
  OnObtainedSize();
}

void EyeTestCalibration::OnSliderDistanceValueChanged(engine::GameObject* slider) {
  float v = SliderValue(slider);
  if (engine::GameObject* bar = DistanceImage.Get())
    bar->Rect.SizeDelta.x = ScreenCalibration::BarWidth(v);
  // The same text goes to the label and the derived test, so both hold the rounded figure: 0.5
  // gives 52.5, shown as 53.
  std::string text = ScreenCalibration::DistanceText(v);
  if (engine::Text* t = TextCurrentDis.Get()) t->SetText(text);
  OnDistanceText(text);
}

void EyeTestCalibration::ButtonVideoPlay(int i) {
  ShowVideoTitles(i);
  if (engine::GameObject* panel = VideoPanel.Get()) panel->SetActive(true);
  VideoRow row = VideoFor(i);
  if (LoadVideoUrl* loader = LoadVideo.Get())
    loader->VideoLoading(row.Name, HttpsConfig::ResourceUrl + row.Path);
  else
    engine::Log::Warning("EyeTestCalibration: no video loader for " + row.Name);
}

void EyeTestCalibration::ButtonVideoBack() {
  // The loader is paused before its panel is hidden.
  if (LoadVideoUrl* loader = LoadVideo.Get()) loader->ButtonVideoPause();
  if (engine::GameObject* panel = VideoPanel.Get()) panel->SetActive(false);
}

void EyeTestCalibration::OnUpdate() {
  if (!_measured) return;
  float now = PixelsPerUnit();
  // The tolerance is relative, which absorbs float noise: at a measured scale of 2, a difference
  // up to 0.0002 is ignored.
  if (std::fabs(now - _measuredScale) <= 1e-4f * _measuredScale) return;
  // A new scale would silently change every physical size drawn from the old measurement.
  LoseMeasurement();
}

// While the scale is held, a resize need not change PixelsPerUnit, so OnUpdate alone could miss
// it.
void EyeTestCalibration::OnResizeWithHeldScale(int, int) {
  if (_measured) LoseMeasurement();
}

void EyeTestCalibration::LoseMeasurement() {
  // State is cleared before the hook runs, so the derived test sees no measurement and the next
  // update does not report the same loss again.
  _measured = false;
  _measuredScale = 0;
  OnCalibrationLost();
}
