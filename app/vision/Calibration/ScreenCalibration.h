// ScreenCalibration: the figures of the two-step screen calibration shared by the vision tests.
// The card slider scales a picture of an ID-1 card drawn upright, so the measured width stands for
// its 54 mm short side; the distance slider picks the viewing distance. An optotype of size
// multiplier m (its side in millimetres at 5 m) seen from d cm has the side m * d / 500 mm, which
// OptotypeSide gives in the card's layout units.
#pragma once
#include <string>

struct ScreenCalibration {
  // The card slider value that shows the card picture at its designed size.
  static constexpr float CardSliderUnit = 0.193f;
  static constexpr float CardSideMm = 54;
  static constexpr int DefaultDistance = 45;
  // The longest distance a test accepts: beyond 5 m the chart's formula no longer applies.
  static constexpr int MaxDistance = 500;

  // Scale of the card picture for slider value v.
  static float CardScale(float v) { return v / CardSliderUnit; }
  // Width of the distance bar (layout units) for slider value v.
  static float BarWidth(float v) { return 1165 * v + 320; }
  // The distance text for slider value v: 55 v + 25 cm, whole, halves away from zero.
  static std::string DistanceText(float v);
  // The whole centimetres `text` names; `fallback` when it is not a whole number, is 0 or
  // less, or is above MaxDistance.
  static int ParseDistance(const std::string& text, int fallback);
  // Side of the optotype with multiplier m at d cm, in the units of `sfzWidth` (the measured card
  // width): sfzWidth / (54 / m) / (500 / d), all in real numbers.
  static float OptotypeSide(float sfzWidth, float m, float d);
  // Screen pixels per millimetre of a card measured `sfzWidth` layout units wide on a canvas of
  // `pixelsPerUnit` screen pixels per layout unit.
  static float PixelsPerMm(float sfzWidth, float pixelsPerUnit) {
    return sfzWidth * pixelsPerUnit / CardSideMm;
  }
};
