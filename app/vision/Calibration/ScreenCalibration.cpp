/*
 * Converts between slider values, distance text and optotype sizes without keeping any state.
 */
#include "app/vision/Calibration/ScreenCalibration.h"

#include <charconv>

#include "app/framework/tools/StringUtility.h"

std::string ScreenCalibration::DistanceText(float v) {
  return UtilityTool::StringUtility::Format("{0:0}", 55 * v + 25);
}

int ScreenCalibration::ParseDistance(const std::string& text, int fallback) {
  size_t b = text.find_first_not_of(" \t\r\n");
  size_t e = text.find_last_not_of(" \t\r\n");
  if (b == std::string::npos) return fallback;
  const char* first = text.data() + b;
  const char* last = text.data() + e + 1;
  // std::from_chars rejects a leading plus, so it is skipped here: " +45 " gives 45, while "45cm"
  // stops early and gives the fallback.
  if (*first == '+') ++first;
  int value = 0;
  auto [end, error] = std::from_chars(first, last, value);
  if (error != std::errc() || end != last) return fallback;
  if (value <= 0 || value > MaxDistance) return fallback;
  return value;
}

float ScreenCalibration::OptotypeSide(float sfzWidth, float m, float d) {
  if (m <= 0 || d <= 0) return 0;
  // Width 540, m 10 and d 50 give 540 / 5.4 / 10 = 10 units.
  return sfzWidth / (CardSideMm / m) / (500.0f / d);
}
